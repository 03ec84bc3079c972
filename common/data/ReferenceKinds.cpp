/*
 * Gives the display name of a reference kind from a fixed table in which the position is the
 * kind's number. Both modules share the table: the variant sets how many entries are visible and
 * which of the two names is preferred. Since the numbers are the CONTEXT values stored in SPR,
 * entries must not be reordered or removed, and a new one belongs at the end.
 */
#include "common/data/ReferenceKinds.h"

#include <array>

namespace vdm::data {
namespace {

// One kind: the organizations module's name and, where it differs, the
// contact-history module's name (nullptr = the same name).
struct Kind {
    // nullptr marks a kind that the organizations module does not have.
    const char* orgs;
    // When nullptr, sprKindName falls back to the organizations name, so at least one of the two
    // must be set.
    const char* conthist;
};

// Kinds 0 to 44 are known to both modules; 45 to 54 to contact history only
// (their organizations name is nullptr).
constexpr std::array<Kind, 55> kKinds{{
    {"Гражданство", nullptr},
    {"Национальность", "Национальности"},
    {"Семейное положение", "Состояние в браке"},
    {"Образование", nullptr},
    {"Вид документа", nullptr},
    {"Кем выдан", nullptr},
    {"Язык", "Языки народов РФ и иностранные языки"},
    {"Степень владения", "Степень знания иностранных языков и языков народов РФ"},
    {"Категория ВУ", nullptr},
    {"Категория запаса", nullptr},
    {"Воинское звание", nullptr},
    {"Состав (профиль)", nullptr},
    {"Категория годности к ВС", nullptr},
    {"Наименование ВК", nullptr},
    {"Способ связи", nullptr},
    {"Образовательное учреждение", "Образовательные учреждения"},
    {"Документ об образовании", nullptr},
    {"Квалификация", nullptr},
    {"Послевузовское образование", nullptr},
    {"Вид повышения квалификации", nullptr},
    {"Степень родства", "Родство, свойство"},
    {"Вид стажа", nullptr},
    {"Причина увольнения", nullptr},
    {"Наименование награды (поощрения)", nullptr},
    {"Документ награды (поощрения)", nullptr},
    {"Льгота", nullptr},
    {"Дополнительный параметр", nullptr},
    {"Должности", nullptr},
    {"Доплата (надбавка)", nullptr},
    {"Условия приема на работу", nullptr},
    {"Характер работы", nullptr},
    {"Вид перевода", nullptr},
    {"Основание увольнения", nullptr},
    {"Страна", nullptr},
    {"Субъект", nullptr},
    {"Район", nullptr},
    {"Населенный пункт", nullptr},
    {"Улица", nullptr},
    {"Сторонняя организация", nullptr},
    {"Средства для командировки", nullptr},
    {"Почтовый индекс", nullptr},
    {"Категория персонала", nullptr},
    {"Вид взыскания", nullptr},
    {"Тип произвольного документа", nullptr},
    {"Разряд", nullptr},
    {nullptr, "Ученые степени"},
    {nullptr, "Отрасль науки"},
    {nullptr, "Дисертационный совет"},
    {nullptr, "Ученые звания"},
    {nullptr, "Научная специальность"},
    {nullptr, "Статус этапа согласования"},
    {nullptr, "Причина временного замещения"},
    {nullptr, "Причина смены ФИО"},
    {nullptr, "Категория контакта"},
    {nullptr, "Медицинская специальность"},
}};

}  // namespace

// The organizations count hides the tail of the table, whose entries have no name for that module.
// The larger number must equal the size of kKinds, because it is the bound for the index below.
int sprKindCount(SprVariant variant) { return variant == SprVariant::Organizations ? 45 : 55; }

QString sprKindName(SprVariant variant, int context) {
    // Rejects negative numbers before the cast to an unsigned index. Kind 45 is already outside
    // for organizations, but is "Ученые степени" for contact history.
    if (context < 0 || context >= sprKindCount(variant)) return {};
    const Kind& kind = kKinds[static_cast<size_t>(context)];
    // Kind 1 is "Национальности" for contact history and "Национальность" for organizations; kind
    // 0 has no second name, so both get "Гражданство".
    const char* name = variant == SprVariant::ContactHistory && kind.conthist ? kind.conthist : kind.orgs;
    return name ? QString::fromUtf8(name) : QString();
}

}  // namespace vdm::data
