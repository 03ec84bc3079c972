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
using vdm::test::child;
using vdm::test::ModalScript;

namespace {

// Opens the message and question windows modally and checks what they show and what they answer.
// showMessage and ask return only once the window is closed, so a test first queues its step in a
// ModalScript and then makes the call. The step copies texts while the window is open and closes
// it with a button or Escape; the copies are checked afterwards. The label helper uses what it
// finds without a check, so all three labels must exist.
QStringList shownLines(QWidget* w) {
    return {w->findChild<QLabel*>(QStringLiteral("cxLabel1"))->text(),
            w->findChild<QLabel*>(QStringLiteral("cxLabel2"))->text(),
            w->findChild<QLabel*>(QStringLiteral("cxLabel3"))->text()};
}

void click(QWidget* w, const char* name) {
    QTest::mouseClick(child<QPushButton>(w, QString::fromLatin1(name)), Qt::LeftButton);
}

}  // namespace

TEST(MessageWindow, ShowsTheMessage) {
    ui::MessageWindow mes;
    EXPECT_EQ(mes.windowTitle(), QStringLiteral("Сообщение"));
    // 800 letters without a single space, so there is no word boundary at which the text could
    // wrap.
    const QString longText = QString(40, QLatin1Char('x')).repeated(20);
    for (const QString& text : {QString(), QStringLiteral("Не удалось удалить график отпусков!"), longText}) {
        // Declared outside the step because the step fills it during showMessage and the check
        // comes after.
        QString shown;
        ModalScript script;
        script.then([&](QWidget* w) {
            shown = child<QLabel>(w, QStringLiteral("cxLabel1"))->text();
            click(w, "cxButton1");
        });
        mes.showMessage(text);
        EXPECT_TRUE(script.finished());
        EXPECT_EQ(shown, text);  // long text wraps; nothing is cut
        EXPECT_FALSE(mes.isVisible());
    }
}

TEST(QuestionWindow, EachQuestionShowsItsOwnLinesAndGivesTheAnswer) {
    struct Case {
        QuestionWindow::Variant variant;
        const char* button;  // nullptr: closed with Escape
        bool answer;
    };
    using V = QuestionWindow::Variant;
    const Case cases[] = {{V::VacationSchedule, "cxButton1", true}, {V::VacationSchedule, "cxButton2", false},
                          {V::VacationSchedule, nullptr, false},    {V::Organizations, "cxButton1", true},
                          {V::Organizations, "cxButton2", false},   {V::Organizations, nullptr, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.variant) << " " << (c.button ? c.button : "Escape"));
        // One dialog serves both questions of a case, which is what lets a line left over from the
        // first show up in the second.
        QuestionWindow dialog(c.variant);
        // A three-line question, then a one-line question: the second shows
        // only its own line, whatever the first one showed and was answered.
        for (const Question& q : {Question{QStringLiteral("Подтверждение удаления"), QStringLiteral("Первая"),
                                           QStringLiteral("Вторая"), QStringLiteral("Третья")},
                                  Question{QStringLiteral("Подтверждение загрузки"), QStringLiteral("Одна")}}) {
            QStringList shown;
            QString title;
            ModalScript script;
            script.then([&](QWidget* w) {
                shown = shownLines(w);
                title = w->windowTitle();
                if (c.button)
                    click(w, c.button);
                else
                    QTest::keyClick(w, Qt::Key_Escape);  // closed without its buttons
            });
            EXPECT_EQ(dialog.ask(q), c.answer);
            EXPECT_TRUE(script.finished());
            // The second question sets only its first line, so the other two labels must be empty
            // again.
            EXPECT_EQ(shown, (QStringList{q.line1, q.line2, q.line3}));
            EXPECT_EQ(title, q.title);
            EXPECT_FALSE(dialog.isVisible());
        }
    }
}

TEST(QuestionWindow, OnlyTheVacationVariantCarriesTheHiddenHelpButton) {
    QuestionWindow vacation(QuestionWindow::Variant::VacationSchedule);
    QuestionWindow organizations(QuestionWindow::Variant::Organizations);
    // Plain findChild is used because here finding nothing is the expected result.
    EXPECT_EQ(organizations.findChild<QPushButton*>(QStringLiteral("bHelp")), nullptr);
    auto* help = child<QPushButton>(&vacation, QStringLiteral("bHelp"));
    EXPECT_EQ(help->toolTip(), QStringLiteral("СправкаУведомления"));
    // Starts as true so that a step that did not run would fail the check at the end.
    bool helpVisible = true;
    ModalScript script;
    script.then([&](QWidget* w) {
        // Has to be read while the dialog is open: once the dialog is closed, isVisible is false
        // for its children whether they were hidden or not.
        helpVisible = help->isVisible();
        click(w, "cxButton2");
    });
    EXPECT_FALSE(vacation.ask({QStringLiteral("Подтверждение удаления"), QStringLiteral("Удалить?")}));
    EXPECT_TRUE(script.finished());
    EXPECT_FALSE(helpVisible);
}
