#include "core/kreditrules.h"

#include "core/cp1251.h"
#include "core/ekran.h"
#include "core/errors.h"

void CheckKreditSumma(int64_t summa)
{
    if (summa < 1 || summa > 2147483647)
        throw tInputError(QStringLiteral("Сумма кредита должна быть целым числом от 1 до 2\u00A0147\u00A0483\u00A0647"));
}

void CheckKreditSrok(int64_t srok)
{
    if (srok < 1 || srok > 32767)
        throw tInputError(QStringLiteral("Срок кредита должен быть от 1 до 32\u00A0767 месяцев"));
}

void CheckKreditStavka(Currency stavka)
{
    if (stavka.Raw() < 0 || stavka > Currency::FromRaw(9999900))
        throw tInputError(QStringLiteral("Процентная ставка должна быть от 0 до 999,99"));
    if (stavka.Raw() % 100 != 0)
        throw tInputError(QStringLiteral("Процентная ставка может иметь не более двух знаков после запятой"));
}

void CheckTypedKreditName(const QString& name)
{
    CheckKreditName(EkranText(name));
}
