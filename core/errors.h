#pragma once
// The one error family of the program. A command that throws ends; its
// transaction is rolled back and the message is shown to the user.

#include <QString>
#include <stdexcept>

class tError : public std::runtime_error {
public:
    explicit tError(const QString& message)
        : std::runtime_error(message.toStdString()), fMessage(message) {}
    const QString& Message() const { return fMessage; }

private:
    QString fMessage;
};

// The user's input was refused (not a number, out of range, ...): nothing was stored.
class tInputError : public tError {
public:
    using tError::tError;
};

// Text that is not a number or a date where one is wanted. The message
// quotes the text ("«abc» — не число"), Why says only what is wrong ("не
// число"); a caller that knows the field puts its name in front.
class tConversionError : public tInputError {
public:
    tConversionError(const QString& message, const QString& why) : tInputError(message), fWhy(why) {}
    const QString& Why() const { return fWhy; }

private:
    QString fWhy;
};

// A database or file failure, with the driver's text and where it happened.
class tDbError : public tError {
public:
    using tError::tError;
};

// Another copy of the program holds the database and did not let go of it
// within the wait: this copy cannot work on that folder.
class tBusyError : public tDbError {
public:
    using tDbError::tDbError;
};

// A money value left the 64-bit range (Currency): an internal failure, or,
// when it follows from the loan's inputs, a sign that the inputs are too
// large; the command that computed it may report it as bad input.
class tMoneyOverflowError : public tError {
public:
    using tError::tError;
};
