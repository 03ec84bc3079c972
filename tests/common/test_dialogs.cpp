// The message window and both variants of the question window.

#include "tests/support/ModalScript.h"

#include "common/ui/MessageWindow.h"
#include "common/ui/QuestionWindow.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>

using namespace vdm;
using ui::QuestionWindow;
using vdm::test::ModalScript;

namespace {

QStringList shownLines(QWidget* w) {
    return {w->findChild<QLabel*>(QStringLiteral("cxLabel1"))->text(),
            w->findChild<QLabel*>(QStringLiteral("cxLabel2"))->text(),
            w->findChild<QLabel*>(QStringLiteral("cxLabel3"))->text()};
}

void click(QWidget* w, const char* name) {
    QTest::mouseClick(w->findChild<QPushButton*>(QString::fromLatin1(name)), Qt::LeftButton);
}

}  // namespace

TEST(MessageWindow, ShowsTheMessageAndKeepsIt) {
    ui::MessageWindow mes;
    EXPECT_EQ(mes.windowTitle(), QStringLiteral("Сообщение"));
    const QString longText = QString(40, QLatin1Char('x')).repeated(20);
    for (const QString& text : {QString(), QStringLiteral("Не удалось удалить график отпусков!"), longText}) {
        QString shown;
        ModalScript script;
        script.then([&](QWidget* w) {
            shown = w->findChild<QLabel*>(QStringLiteral("cxLabel1"))->text();
            click(w, "cxButton1");
        });
        mes.showMessage(text);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(shown, text);  // long text wraps; nothing is cut
        EXPECT_EQ(mes.MessageText, text);
    }
}

TEST(QuestionWindow, VacationVariantClearsItsLinesOnClose) {
    QuestionWindow dialog(QuestionWindow::Variant::ClearsLines);
    ASSERT_NE(dialog.helpButton, nullptr);
    EXPECT_EQ(dialog.helpButton->toolTip(), QStringLiteral("СправкаУведомления"));

    struct Case {
        const char* button;
        bool answer;
    };
    for (const Case c : {Case{"cxButton1", true}, Case{"cxButton2", false}, Case{nullptr, false}}) {
        dialog.Answer = !c.answer;
        dialog.setWindowTitle(QStringLiteral("Подтверждение удаления"));
        dialog.QuestionLine1 = QStringLiteral("Первая");
        dialog.QuestionLine2 = QStringLiteral("Вторая");
        dialog.QuestionLine3 = QStringLiteral("Третья");
        QStringList shown;
        bool helpVisible = true;
        ModalScript script;
        script.then([&](QWidget* w) {
            shown = shownLines(w);
            helpVisible = dialog.helpButton->isVisible();
            if (c.button)
                click(w, c.button);
            else
                QTest::keyClick(w, Qt::Key_Escape);  // closed without its buttons
        });
        dialog.showModal();
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(shown, (QStringList{QStringLiteral("Первая"), QStringLiteral("Вторая"), QStringLiteral("Третья")}));
        EXPECT_FALSE(helpVisible);
        EXPECT_EQ(dialog.Answer, c.answer);
        EXPECT_TRUE(dialog.QuestionLine1.isEmpty() && dialog.QuestionLine2.isEmpty() && dialog.QuestionLine3.isEmpty());
    }

    // The next caller sets only the first line and sees only its own line.
    QStringList shown;
    ModalScript script;
    script.then([&](QWidget* w) {
        shown = shownLines(w);
        click(w, "cxButton1");
    });
    EXPECT_TRUE(dialog.ask(QStringLiteral("Подтверждение удаления"), QStringLiteral("Удалить график отпусков?")));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Удалить график отпусков?"), QString(), QString()}));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Подтверждение удаления"));
}

TEST(QuestionWindow, OrganizationsVariantKeepsItsLines) {
    QuestionWindow dialog(QuestionWindow::Variant::KeepsLines);
    EXPECT_EQ(dialog.helpButton, nullptr);
    EXPECT_EQ(dialog.findChild<QPushButton*>(QStringLiteral("bHelp")), nullptr);
    dialog.QuestionLine1 = QStringLiteral("Организация ООО \"Вектор\"");
    dialog.QuestionLine2 = QStringLiteral("будет удалена!");
    dialog.QuestionLine3 = QStringLiteral("Вы желаете продолжить?");
    ModalScript script;
    script.then([&](QWidget* w) { click(w, "cxButton2"); });
    dialog.showModal();
    EXPECT_FALSE(dialog.Answer);
    EXPECT_EQ(dialog.QuestionLine3, QStringLiteral("Вы желаете продолжить?"));
}
