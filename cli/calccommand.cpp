// The calc, list and show commands.
