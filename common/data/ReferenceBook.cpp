/*
 * Reads and writes the values of the reference table SPR and guards the writes by a user right.
 * The right is judged by one helper, both for a caller that asks beforehand and inside the change
 * that saves, so the two answers follow the same rule. The last two functions turn a caught
 * exception into a class name and a text for display.
 */
#include "common/data/ReferenceBook.h"

#include "common/db/DbError.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

namespace vdm::data {
namespace {

const QString kRightSql = QStringLiteral("SELECT IS_EDIT_SPR FROM USERS WHERE ID=?");

// The test for no rows must come first, since first() needs a row.
bool mayEdit(const db::Rows& rows) { return rows.empty() || rows.first()[u"IS_EDIT_SPR"].toInt() != 1; }

}  // namespace

db::Rows loadSprValues(db::Database& db, int context) {
    return db.query(QStringLiteral("SELECT ID, SPR_VALUE, SPR_CODE FROM SPR WHERE CONTEXT=? ORDER BY SPR_VALUE"),
                    {context});
}

bool userMayEditSpr(db::Database& db, int userId) { return mayEdit(db.query(kRightSql, {userId})); }

bool sprValueAccepted(SprVariant variant, const QString& value) {
    if (value.isEmpty()) return false;
    return !(variant == SprVariant::ContactHistory && value == QStringLiteral(" "));
}

SprEditDenied::SprEditDenied() : Error(QStringLiteral("Пользователю запрещено изменять справочники")) {}

int saveSprValue(db::Database& db, SprVariant variant, const SprEdit& edit, int userId) {
    return db.change([&](db::WriteUnit& u) {
        // Read through the change's own unit and before any write, so a refusal leaves by
        // exception with nothing written.
        if (variant == SprVariant::Organizations && !mayEdit(u.query(kRightSql, {userId}))) throw SprEditDenied();
        if (edit.id != 0) {
            const unsigned changed = u.execute(QStringLiteral("UPDATE SPR SET SPR_VALUE=?, SPR_CODE=? WHERE ID=?"),
                                               {edit.value, edit.code, edit.id});
            if (changed == 0)
                throw db::DbError(db::ErrorKind::General,
                                  QStringLiteral("Значение справочника с ID=%1 не найдено").arg(edit.id));
            return edit.id;
        }
        // The key is drawn before the insert because it is both stored and returned to the caller.
        const int id = u.newKey(QStringLiteral("SP_GEN_SPR_ID"));
        u.execute(
            QStringLiteral("INSERT INTO SPR (ID, CONTEXT, CONTEXT_NAME, SPR_VALUE, SPR_CODE) VALUES (?, ?, ?, ?, ?)"),
            {id, edit.context, db::Value::textOrNull(edit.contextName), edit.value, edit.code});
        return id;
    });
}

QString errorClassName(const std::exception& error) {
    const char* mangled = typeid(error).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free as the deleter. If it fails,
    // the mangled name is used instead.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    QString name = QString::fromUtf8(status == 0 && demangled ? demangled.get() : mangled);
    // Keeps what follows the last "::", so "vdm::data::SprEditDenied" becomes "SprEditDenied"; a
    // name without a namespace stays whole.
    const qsizetype colon = name.lastIndexOf(QStringLiteral("::"));
    return colon >= 0 ? name.mid(colon + 2) : name;
}

QString errorMessage(const std::exception& error) {
    if (const auto* dbError = dynamic_cast<const db::DbError*>(&error)) return dbError->message();
    return QString::fromUtf8(error.what());
}

}  // namespace vdm::data
