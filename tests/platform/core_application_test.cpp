// The application object: the default handling of exceptions, the main
// form's loop with its end by a close or a signal, the program's path and
// the screen.
#include "platform/Application.h"
#include "codepage/Cp932Codec.h"
#include "platform/Exceptions.h"
#include "platform/Form.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <gtest/gtest.h>

#include <csignal>

using namespace sd;

namespace {

// Application is one object shared by all these tests, so whatever a test hangs on it has to come
// off again before the next one starts.
class ApplicationTest : public ::testing::Test {
protected:
    void TearDown() override {
        // The handlers are lambdas that capture the test body's locals by reference, and those are
        // gone by now. Clearing the handler before the forms are destroyed keeps an exception in
        // their teardown from reaching a dead lambda.
        Application->OnException = nullptr;
        Application->DestroyComponents();
    }
    // Closes the window as its title-bar button does.
    static void CloseLater(TForm* form, int ms) {
        // The timer holds a bare pointer and no context object, so the form must still exist when
        // it fires.
        QTimer::singleShot(ms, [form] { form->Widget()->close(); });
    }
};

TEST_F(ApplicationTest, GuardHandsExceptionsToOnException) {
    std::vector<std::string> messages;
    Application->OnException = [&](TObject* sender, const std::exception& e) {
        EXPECT_EQ(sender, Application);
        messages.push_back(e.what());
    };
    Application->Guard([] { throw EFOpenError("/x/Find.txt"); });
    // An int is no std::exception, yet the handler takes one: Guard has to turn it into an
    // exception with the general message checked below.
    Application->Guard([] { throw 42; });
    bool ran = false;
    Application->Guard([&] { ran = true; });
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], Cp932(u8"ファイル /x/Find.txt は開けません"));
    EXPECT_EQ(messages[1], Cp932(u8"予期しないエラーが発生しました。"));
    EXPECT_TRUE(ran);
}

TEST_F(ApplicationTest, DefaultHandlerShowsTheMessageInAnErrorBox) {
    QString shown;
    // Queued before Guard, because the box blocks there in an event loop of its own, and that loop
    // is what fires the timer. A failed ASSERT leaves only the lambda, not the test.
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->accept();
    });
    Application->Guard([] { throw EOutOfResources(); });
    EXPECT_EQ(shown, QString::fromUtf8(u8"文字列の大きさが メモ の制限を越えました"));
}

TEST_F(ApplicationTest, LoopGoesOnAfterAnExceptionUntilTheMainFormCloses) {
    // The order matters: the form created first becomes the main form, and the second stays an
    // ordinary one.
    TForm* main = Application->CreateForm<TForm>();
    TForm* dialog = Application->CreateForm<TForm>();
    EXPECT_EQ(Application->MainForm(), main);
    int queries = 0;
    std::vector<std::string> messages;
    Application->OnException = [&](TObject*, const std::exception& e) { messages.push_back(e.what()); };
    main->OnShow = [&](TObject*) { dialog->Show(); };
    // The first query throws, so that close comes to nothing and the loop goes on; the second, at
    // 50 ms, leaves the flag alone and the form closes.
    main->OnCloseQuery = [&](TObject*, bool&) {
        if (++queries == 1)
            throw Exception("first close fails");
    };
    CloseLater(main, 10);
    CloseLater(main, 50);
    Application->Run();

    // The open dialog did not keep the loop going; the forms are gone.
    EXPECT_EQ(queries, 2);
    EXPECT_EQ(messages, std::vector<std::string>{"first close fails"});
    EXPECT_EQ(Application->ComponentCount(), 0);
    EXPECT_EQ(Application->MainForm(), nullptr);
}

TEST_F(ApplicationTest, FailingOnShowStillShowsTheMainForm) {
    TForm* main = Application->CreateForm<TForm>();
    bool visibleInLoop = false;
    // A handler that does nothing keeps the error box away, which would otherwise block before the
    // loop.
    Application->OnException = [](TObject*, const std::exception&) {};
    main->OnShow = [](TObject*) { throw EFOpenError("/x/Readme.txt"); };
    QTimer::singleShot(0, [&] {
        // Read into a local here, since Run destroys the forms before it returns.
        visibleInLoop = main->Visible();
        main->Close();
    });
    Application->Run();
    EXPECT_TRUE(visibleInLoop);
}

TEST_F(ApplicationTest, FailingOnShowShowsTheErrorBoxAndThenTheMainForm) {
    TForm* main = Application->CreateForm<TForm>();
    main->OnShow = [](TObject*) { throw EFOpenError("/x/Readme.txt"); };
    QString shown;
    bool visibleInLoop = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        shown = box->text();
        box->accept();
        // A second timer, so that the box's loop can end and the main form can be shown before its
        // visibility is read.
        QTimer::singleShot(0, [&] {
            visibleInLoop = main->Visible();
            main->Close();
        });
    });
    Application->Run();
    EXPECT_EQ(shown, QString::fromUtf8(u8"ファイル /x/Readme.txt は開けません"));
    EXPECT_TRUE(visibleInLoop);
}

// A close while the error box of a failing OnShow is open (the close button,
// a signal) ends the program once the box is gone; the window does not come
// back.
TEST_F(ApplicationTest, CloseDuringTheErrorBoxOfAFailingOnShowEndsTheProgram) {
    TForm* main = Application->CreateForm<TForm>();
    main->OnShow = [](TObject*) { throw EFOpenError("/x/Readme.txt"); };
    int queries = 0;
    main->OnCloseQuery = [&](TObject*, bool&) { ++queries; };
    bool boxShown = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        main->Close();
        // Read after Close: closing the main form must not take the box away with it.
        boxShown = box->isVisible();
        box->accept();
    });
    // Should the loop run after all, this ends it; it dies with the test.
    bool loopRan = false;
    QTimer safety;
    safety.setSingleShot(true);
    QObject::connect(&safety, &QTimer::timeout, [&] {
        loopRan = true;
        QCoreApplication::exit(1);
    });
    safety.start(2000);
    Application->Run();
    EXPECT_EQ(queries, 1);
    EXPECT_TRUE(boxShown);
    EXPECT_FALSE(loopRan);
}

class SignalTest : public ApplicationTest, public ::testing::WithParamInterface<int> {};

TEST_P(SignalTest, SignalClosesTheMainFormOnce) {
    TForm* main = Application->CreateForm<TForm>();
    int queries = 0;
    main->OnCloseQuery = [&](TObject*, bool& canClose) {
        ++queries;
        EXPECT_TRUE(canClose);
    };
    // Raised from inside the loop, since outside Run the default action of these signals would end
    // the test program.
    QTimer::singleShot(0, [] { std::raise(GetParam()); });
    Application->Run();
    EXPECT_EQ(queries, 1);
    // Outside Run the signal's own handling is back.
    struct sigaction current {};
    // With a null new action, sigaction only reads the present one.
    sigaction(GetParam(), nullptr, &current);
    EXPECT_EQ(current.sa_handler, SIG_DFL);
}

INSTANTIATE_TEST_SUITE_P(CloseSignals, SignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT));

TEST_F(ApplicationTest, ExeNameIsTheProgramFileWithLinksResolved) {
    EXPECT_EQ(Application->ExeName(),
              QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath().toStdString());
    // A name that is set comes back as given, without a look at the disk: no such file need exist.
    Application->SetExeName("/opt/test/searchdialogs");
    EXPECT_EQ(Application->ExeName(), "/opt/test/searchdialogs");
    Application->SetExeName("");
}

TEST(ScreenTest, SizeIsThePrimaryScreens) {
    const QRect geometry = QGuiApplication::primaryScreen()->geometry();
    // Without this, two sizes of zero would pass as equal.
    EXPECT_GT(Screen->Width(), 0);
    EXPECT_EQ(Screen->Width(), geometry.width());
    EXPECT_EQ(Screen->Height(), geometry.height());
}

} // namespace
