/*
 * Maps column names of ORGS to the Russian labels of the card. The table is built once, on the
 * first call of orgColumnCaption, from a literal list plus two loops for the numbered columns, and
 * is only read afterwards. A name without an entry comes back unchanged, so a lookup always yields
 * something to put into a message.
 */
#include "orgs/data/OrgCaptions.h"

#include <QHash>

namespace vdm::orgs {
namespace {

// Keys must be written in upper case, because the lookup converts the requested name to upper case
// first; a key in lower case would never be found. Of the columns listed in OrgCard.cpp, ID and
// IS_DEFAULT have no entry here. A column added there needs a caption here too, or messages will
// show its raw name.
QHash<QString, QString> buildCaptions() {
    // Put before the captions of the predecessor's columns, which otherwise repeat those of the
    // organisation itself: INN and PINN would both read "ИНН", and a message naming the field
    // would not tell them apart.
    const QString predecessor = QStringLiteral("Предшественик (СЗВ-ТД): ");
    // The order of the entries has no effect, since the hash is searched by key. The key has to
    // match the column name in the database, and the text should match the label on the card,
    // because users look for the field by it.
    QHash<QString, QString> c = {
        {QStringLiteral("FULL_NAME"), QStringLiteral("Полное наименование")},
        {QStringLiteral("SMALL_NAME"), QStringLiteral("Краткое наименование")},
        {QStringLiteral("INN"), QStringLiteral("ИНН")},
        {QStringLiteral("KPP"), QStringLiteral("КПП")},
        {QStringLiteral("DOLJN_RUK"), QStringLiteral("Должность руководителя")},
        {QStringLiteral("FIO_RUK"), QStringLiteral("Фамилия и инициалы руководителя")},
        {QStringLiteral("DOLJN_KADR"), QStringLiteral("Должность работника кадровой службы")},
        {QStringLiteral("FIO_KADR"), QStringLiteral("Фамилия и инициалы работника кад. службы")},
        {QStringLiteral("FIO_GLBUCH"), QStringLiteral("Фамилия и инициалы гл. бухгалтера")},
        {QStringLiteral("JUR_ADR"), QStringLiteral("Юридический адрес")},
        {QStringLiteral("FACT_ADR"), QStringLiteral("Фактический адрес")},
        {QStringLiteral("RS"), QStringLiteral("р/с")},
        {QStringLiteral("BANK"), QStringLiteral("Наименование банка")},
        {QStringLiteral("KS"), QStringLiteral("к/с")},
        {QStringLiteral("BIK"), QStringLiteral("БИК")},
        {QStringLiteral("TEL"), QStringLiteral("Телефон")},
        {QStringLiteral("FAX"), QStringLiteral("Факс")},
        {QStringLiteral("EMAIL"), QStringLiteral("E-mail")},
        {QStringLiteral("PFR_NUM_ORG"), QStringLiteral("ПФР")},
        {QStringLiteral("WWW"), QStringLiteral("www")},
        {QStringLiteral("OKPO"), QStringLiteral("ОКПО")},
        {QStringLiteral("FIO_RUK_FULL"), QStringLiteral("ФИО руководителя")},
        {QStringLiteral("FIO_KADR_FULL"), QStringLiteral("ФИО работника кадровой службы")},
        {QStringLiteral("FIO_GLBUCH_FULL"), QStringLiteral("ФИО гл. бухгалтера")},
        {QStringLiteral("OGNR"), QStringLiteral("ОГРН")},
        {QStringLiteral("OKATO"), QStringLiteral("ОКАТО")},
        {QStringLiteral("OKOPF"), QStringLiteral("ОКОПФ")},
        {QStringLiteral("OKFS"), QStringLiteral("ОКФС")},
        {QStringLiteral("OKVD"), QStringLiteral("ОКВЭД")},
        {QStringLiteral("OKVD_OTHER"), QStringLiteral("Не основные коды  ОКВЭД")},
        {QStringLiteral("TAB_POD_OTVET"), QStringLiteral("Ответственное лицо")},
        {QStringLiteral("TAB_POD_KADR"), QStringLiteral("Начальник кадровой службы")},
        {QStringLiteral("DOLJN_RUK_ROD"), QStringLiteral("Должность руководителя (в род. падеже)")},
        {QStringLiteral("FIO_RUK_ROD"), QStringLiteral("ФИО руководителя (в род. падеже)")},
        {QStringLiteral("RAION_COFF"), QStringLiteral("Районный коэф. %")},
        {QStringLiteral("ZP_COMMENT"), QStringLiteral("Заработная плата выплачивается Работнику")},
        {QStringLiteral("ZP_DATE"), QStringLiteral("В следующие сроки")},
        {QStringLiteral("CODE_PFR"), QStringLiteral("Код территориального органа СФР")},
        {QStringLiteral("PFULL_NAME"), predecessor + QStringLiteral("Полное наименование")},
        {QStringLiteral("PSMALL_NAME"), predecessor + QStringLiteral("Краткое наименование")},
        {QStringLiteral("PPFR_NUM_ORG"), predecessor + QStringLiteral("ПФР")},
        {QStringLiteral("PINN"), predecessor + QStringLiteral("ИНН")},
        {QStringLiteral("PKPP"), predecessor + QStringLiteral("КПП")},
        {QStringLiteral("FIO_RUK_DAT"), QStringLiteral("ФИО руководителя (в дат. падеже)")},
        {QStringLiteral("DOLJN_RUK_DAT"), QStringLiteral("Должность руководителя (в дат. падеже)")},
        {QStringLiteral("OKOGU"), QStringLiteral("ОКОГУ")},
        {QStringLiteral("POKOGU"), predecessor + QStringLiteral("ОКОГУ")},
        {QStringLiteral("POKFS"), predecessor + QStringLiteral("ОКФС")},
        {QStringLiteral("POKPO"), predecessor + QStringLiteral("ОКПО")},
        {QStringLiteral("POKVD"), predecessor + QStringLiteral("ОКВЭД")},
        {QStringLiteral("POGNR"), predecessor + QStringLiteral("ОГРН")},
        {QStringLiteral("FIO_KADR_ROD"), QStringLiteral("ФИО раб.кадровой службы (в род. падеже)")},
        {QStringLiteral("FIO_KADR_DAT"), QStringLiteral("ФИО раб.кадровой службы (в дат. падеже)")},
        {QStringLiteral("COUNT_RUK"), QStringLiteral("Руководители")},
        {QStringLiteral("COUNT_SPEC"), QStringLiteral("Специалисты")},
        {QStringLiteral("COUNT_SLUG"), QStringLiteral("Служащие")},
        {QStringLiteral("COUNT_RAB"), QStringLiteral("Рабочие")},
        {QStringLiteral("COUNT_DRIVE"), QStringLiteral("Водители")},
        {QStringLiteral("DOLJN_VUR"), QStringLiteral("Должность ответственного за ВУР")},
        {QStringLiteral("INICIAL_VUR"), QStringLiteral("Фамилия и инициалы ответственного за ВУР")},
        {QStringLiteral("FIO_VUR"), QStringLiteral("ФИО ответственного за ВУР")},
        {QStringLiteral("FIO_ROD_VUR"), QStringLiteral("ФИО ответственного за ВУР (в род. падеже)")},
        {QStringLiteral("FIO_DAT_VUR"), QStringLiteral("ФИО ответственного за ВУР (в дат. падеже)")},
        {QStringLiteral("CODE_STRAH"), QStringLiteral("Код категории страхователя")},
        {QStringLiteral("PCODE_STRAH"), predecessor + QStringLiteral("Код категории страхователя")},
        {QStringLiteral("NAME_KOMISSAR"), QStringLiteral("Наименование военного комиссариата")},
        {QStringLiteral("ORG_TYPE"), QStringLiteral("Юридическое лицо / Индивидуальный предприниматель")},
    };
    // Three columns for each of five allowances. For i = 2 this adds N2 as "Надбавка 2", NTYPE2 as
    // "Надбавка 2: Процент от оклада" and N2_SUMM as "Надбавка 2: размер". The number stands
    // inside the name in N2_SUMM but at the end in NTYPE2.
    for (int i = 1; i <= 5; ++i) {
        c.insert(QStringLiteral("N%1").arg(i), QStringLiteral("Надбавка %1").arg(i));
        c.insert(QStringLiteral("NTYPE%1").arg(i), QStringLiteral("Надбавка %1: Процент от оклада").arg(i));
        c.insert(QStringLiteral("N%1_SUMM").arg(i), QStringLiteral("Надбавка %1: размер").arg(i));
    }
    // T1 to T9, one column each. The bounds of both loops have to follow the N and T columns
    // listed in OrgCard.cpp.
    for (int j = 1; j <= 9; ++j) c.insert(QStringLiteral("T%1").arg(j), QStringLiteral("Доплата %1").arg(j));
    return c;
}

}  // namespace

// orgCardFields calls this for each column it compares, so the result ends up in the fields handed
// to the save rule.
QString orgColumnCaption(const QString& column) {
    // A function-local static is initialised once even when several threads make the first call
    // together, and the const table is not changed after that.
    static const QHash<QString, QString> captions = buildCaptions();
    // The fallback is the name as the caller wrote it, not its upper-case form: "inn" gives "ИНН",
    // while an unknown "abc" stays "abc".
    return captions.value(column.toUpper(), column);
}

}  // namespace vdm::orgs
