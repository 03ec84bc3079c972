/*
 * Cuts a script into statements in one pass over its characters and runs them against a database.
 * Comments and quoted stretches are dealt with before the terminator is looked for, so a
 * terminator inside them ends nothing. The resulting list keeps script order, and that order
 * decides how the statements are grouped into changes.
 */
#include "common/db/SqlScript.h"

#include "common/db/Database.h"

#include <QRegularExpression>

namespace vdm::db {
namespace {

// The word goes into the pattern unescaped, so a caller may pass CREATE\s+DATABASE; the closing \b
// keeps SET from matching SETTINGS.
bool startsWithWord(const QString& statement, const QString& word) {
    const QRegularExpression re(QStringLiteral("^\\s*") + word + QStringLiteral("\\b"),
                                QRegularExpression::CaseInsensitiveOption);
    return re.match(statement).hasMatch();
}

bool isIsqlCommand(const QString& statement) {
    return startsWithWord(statement, QStringLiteral("SET")) || startsWithWord(statement, QStringLiteral("COMMIT")) ||
           startsWithWord(statement, QStringLiteral("CREATE\\s+DATABASE")) ||
           startsWithWord(statement, QStringLiteral("CONNECT"));
}

bool isDataStatement(const QString& statement) {
    for (const char* word : {"INSERT", "UPDATE", "DELETE", "MERGE", "UPDATE OR INSERT", "SELECT", "EXECUTE"}) {
        if (startsWithWord(statement, QString::fromLatin1(word))) return true;
    }
    return false;
}

}  // namespace

QStringList splitSqlScript(const QString& script) {
    static const QRegularExpression setTerm(QStringLiteral("^\\s*SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);
    QStringList statements;
    QString terminator = QStringLiteral(";");
    QString current;
    const qsizetype n = script.size();
    qsizetype i = 0;
    auto finish = [&] {
        const QString statement = current.trimmed();
        current.clear();
        if (statement.isEmpty()) return;
        // "SET TERM ^ ;" arrives here as "SET TERM ^" and makes ^ the terminator; the later "SET
        // TERM ; ^" turns it back. Neither reaches the list.
        const auto m = setTerm.match(statement);
        if (m.hasMatch()) {
            terminator = m.captured(1);
            return;
        }
        if (!isIsqlCommand(statement)) statements << statement;
    };
    while (i < n) {
        const QChar c = script.at(i);
        if (c == QLatin1Char('-') && i + 1 < n && script.at(i + 1) == QLatin1Char('-')) {
            while (i < n && script.at(i) != QLatin1Char('\n')) ++i;
            continue;
        }
        if (c == QLatin1Char('/') && i + 1 < n && script.at(i + 1) == QLatin1Char('*')) {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            i = end < 0 ? n : end + 2;
            current += QLatin1Char(' ');
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // A quoted literal or name; a doubled quote stays inside it.
            qsizetype j = i + 1;
            while (j < n) {
                if (script.at(j) == c) {
                    if (j + 1 < n && script.at(j + 1) == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Without a closing quote j equals n: mid() takes what is left and the loop ends.
            current += script.mid(i, j - i + 1);
            i = j + 1;
            continue;
        }
        if (script.mid(i, terminator.size()) == terminator) {
            i += terminator.size();
            finish();
            continue;
        }
        current += c;
        ++i;
    }
    // The last statement may come without a terminator.
    finish();
    return statements;
}

void runSqlScript(Database& database, const QString& script) {
    const QStringList statements = splitSqlScript(script);
    qsizetype i = 0;
    while (i < statements.size()) {
        if (!isDataStatement(statements[i])) {
            database.execute(statements[i]);
            ++i;
            continue;
        }
        // The lambda advances the outer i: CREATE, INSERT, INSERT, ALTER gives one execute, one
        // change holding both inserts, then another execute.
        database.change([&](WriteUnit& unit) {
            while (i < statements.size() && isDataStatement(statements[i])) unit.execute(statements[i++]);
        });
    }
}

}  // namespace vdm::db
