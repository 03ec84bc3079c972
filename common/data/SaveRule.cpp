/*
 * Decides which edited columns of a record may be written, and writes them. Each field is compared
 * three ways: what the editor loaded, what it holds now and what the database holds under a lock.
 * decideSave makes the choice without touching the database, and saveChangedFields surrounds it
 * with the locked read and the UPDATE. After a refusal, afterRefusal rebases the fields on the
 * stored values so that a second save can pass. All comparisons go through sameAsShown, so a
 * change there shifts both what is written and what counts as a conflict.
 */
#include "common/data/SaveRule.h"

#include <algorithm>
#include <variant>

namespace vdm::data {
namespace {

bool isNumber(const db::Value& v) {
    const auto& s = v.storage();
    return std::holds_alternative<std::int64_t>(s) || std::holds_alternative<double>(s) ||
           std::holds_alternative<db::Decimal>(s);
}

// What a NULL looks like in a control: an empty text or a zero.
bool showsAsEmpty(const db::Value& v) {
    if (v.isNull()) return true;
    if (const auto* text = std::get_if<QString>(&v.storage())) return text->isEmpty();
    // This calls back into sameAsShown, but ends there: both sides are numbers, so that call never
    // reaches the NULL branch.
    return isNumber(v) && sameAsShown(v, db::Value(0));
}

// A whole number or a decimal as its whole part and its fraction in units of
// 10^-scale (the sign on both), so that values of different scales compare
// exactly without overflowing.
struct Fixed {
    std::int64_t whole = 0;
    std::int64_t fraction = 0;
    bool operator==(const Fixed&) const = default;
};

std::int64_t powerOfTen(int n) {
    std::int64_t p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// Splits a value at a scale no smaller than its own. 12.50 is held as 1250 with scale 2; at scale
// 3 it becomes whole 12 and fraction 500. A double must not come here, as std::get would throw.
Fixed fixedAt(const db::Value& v, int scale) {
    if (const auto* d = std::get_if<db::Decimal>(&v.storage())) {
        const std::int64_t unit = powerOfTen(d->scale);
        return {d->units / unit, (d->units % unit) * powerOfTen(scale - d->scale)};
    }
    return {std::get<std::int64_t>(v.storage()), 0};
}

// Exact for whole numbers and decimals; a double compares by its value.
bool sameNumber(const db::Value& a, const db::Value& b) {
    if (std::holds_alternative<double>(a.storage()) || std::holds_alternative<double>(b.storage()))
        return a.toDouble() == b.toDouble();
    // The larger scale of the two is used for both sides: 1.5 and 1.50 both become whole 1,
    // fraction 50. Two whole numbers keep scale 0.
    int scale = 0;
    for (const db::Value* v : {&a, &b}) {
        if (const auto* d = std::get_if<db::Decimal>(&v->storage())) scale = std::max(scale, d->scale);
    }
    return fixedAt(a, scale) == fixedAt(b, scale);
}

QString shown(const db::Value& value) {
    constexpr qsizetype kLongest = 120;
    const QString text = value.toString();
    if (text.isEmpty()) return QStringLiteral("(пусто)");
    // Line breaks and runs of blanks collapse to single blanks, so each conflict stays on one line
    // of the message.
    const QString line = text.simplified();
    return QStringLiteral("«%1»").arg(line.size() > kLongest ? line.left(kLongest) + QStringLiteral("…") : line);
}

}  // namespace

bool sameAsShown(const db::Value& a, const db::Value& b) {
    if (a == b) return true;
    if (isNumber(a) && isNumber(b)) return sameNumber(a, b);
    // Reached when at most one side is NULL, provided two NULLs compare equal above; the other
    // side then decides. NULL matches 0 and an empty text, but not a single blank.
    if (a.isNull() || b.isNull()) return showsAsEmpty(a.isNull() ? b : a);
    return false;
}

SaveResult decideSave(const QList<EditedField>& fields, const QList<db::Value>& current) {
    SaveResult result;
    result.current = current;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        const EditedField& f = fields[i];
        const db::Value& now = current.value(i);
        // Skips a field the user left alone, and one where the stored value already is what the
        // user typed. Loaded 5, stored 7, typed 7 is therefore no conflict.
        if (sameAsShown(f.typed, f.loaded) || sameAsShown(f.typed, now)) continue;
        // Here the user has changed the field. Loaded 5, stored 6, typed 7 is a conflict; with 5
        // still stored, the 7 may be written.
        if (!sameAsShown(now, f.loaded)) {
            result.conflicts.append({f.column, f.caption, now, f.typed});
            continue;
        }
        result.written << f.column;
    }
    if (!result.conflicts.isEmpty()) {
        result.status = SaveStatus::Refused;
        // One conflict refuses the whole save, so columns accepted earlier in the loop are dropped
        // too.
        result.written.clear();
        return result;
    }
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (result.wrote(fields[i].column)) result.current[i] = fields[i].typed;
    }
    return result;
}

SaveResult saveChangedFields(db::WriteUnit& unit, const QString& table, const QString& keyColumn, const db::Value& key,
                             const QList<EditedField>& fields) {
    QStringList columns;
    for (const EditedField& f : fields) columns << f.column;
    // The lock lasts until the surrounding transaction ends, so the values compared here are still
    // the stored ones when the UPDATE runs. The columns are selected in the order of the fields,
    // which lets decideSave pair them by index.
    const db::Rows rows = unit.query(QStringLiteral("SELECT %1 FROM %2 WHERE %3=? WITH LOCK")
                                         .arg(columns.join(QStringLiteral(", ")), table, keyColumn),
                                     {key});
    if (rows.empty()) {
        SaveResult gone;
        gone.status = SaveStatus::Gone;
        return gone;
    }
    QList<db::Value> current;
    for (int i = 0; i < rows.first().size(); ++i) current << rows.first().at(i);
    SaveResult result = decideSave(fields, current);
    if (result.status != SaveStatus::Saved || result.written.isEmpty()) return result;

    QStringList assignments;
    db::Params params;
    for (const EditedField& f : fields) {
        if (!result.wrote(f.column)) continue;
        assignments << f.column + QStringLiteral("=?");
        params.push_back(f.typed);
    }
    // The key goes last because its placeholder stands in the WHERE clause, after the assignments.
    params.push_back(key);
    unit.execute(
        QStringLiteral("UPDATE %1 SET %2 WHERE %3=?").arg(table, assignments.join(QStringLiteral(", ")), keyColumn),
        params);
    return result;
}

SaveResult saveChangedFields(db::Database& db, const QString& table, int id, const QList<EditedField>& fields) {
    return db.change(
        [&](db::WriteUnit& unit) { return saveChangedFields(unit, table, QStringLiteral("ID"), id, fields); });
}

QList<EditedField> afterRefusal(const QList<EditedField>& fields, const SaveResult& result) {
    QList<EditedField> next = fields;
    // After Gone there are no current values, so the fields come back unchanged.
    for (qsizetype i = 0; i < next.size() && i < result.current.size(); ++i) {
        EditedField& f = next[i];
        // Must be worked out before loaded is replaced, otherwise an untouched field would look
        // changed by the user.
        const bool userChanged = !sameAsShown(f.typed, f.loaded);
        f.loaded = result.current[i];
        if (!userChanged) f.typed = result.current[i];
    }
    return next;
}

QString refusalMessage(const SaveResult& result) {
    QStringList lines;
    lines << QStringLiteral(
        "Пока запись была открыта, другой пользователь изменил те же поля, что и Вы. "
        "Ничего не сохранено.");
    for (const FieldConflict& c : result.conflicts) {
        // All three texts go into one arg call, so a "%2" inside a user's value is not taken for a
        // placeholder.
        lines << QStringLiteral("«%1»: у другого пользователя %2, у Вас %3.")
                     .arg(c.caption, shown(c.theirs), shown(c.mine));
    }
    lines << QStringLiteral(
        "Ваши значения остались в окне. Нажмите «Сохранить» ещё раз, чтобы записать их вместо "
        "значений другого пользователя, или закройте окно без сохранения, чтобы оставить его значения.");
    return lines.join(QLatin1Char('\n'));
}

// Only a lock conflict gets a text of its own. The engine's text is appended after arg has run, so
// percent signs in it stay as they are.
QString saveErrorText(const db::DbError& error, int lockTimeoutSeconds) {
    if (error.kind() == db::ErrorKind::LockConflict) {
        return QStringLiteral(
                   "Эту запись сейчас изменяет другой пользователь и не закончил за %1 с. "
                   "Ничего не сохранено; Ваши значения остались в окне. Нажмите «Сохранить» ещё раз "
                   "немного позже.\nСообщение сервера: ")
                   .arg(lockTimeoutSeconds) +
               error.engineText();
    }
    // A text too long for its column is explained by the database layer
    // (which text, which column, how much it holds).
    return error.message();
}

}  // namespace vdm::data
