// TPlainTextBytes: a QPlainTextEdit as bytes of the system's code page with
// CR LF line breaks, as the search driver sees an editor.
#include "editor/PlainTextBytes_p.h"

#include "codepage/CodePage_p.h"
#include "codepage/Cp932Codec.h"
#include "editor/EditorCodec_p.h"

#include <QPlainTextEdit>
#include <QTest>
#include <QTextBlock>
#include <gtest/gtest.h>

#include <random>

using namespace sd;

namespace {

std::string Encoded(const QString& text) {
    return EditorEncode(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                            static_cast<size_t>(text.size())));
}

// What the widget holds, block by block: plain text would turn a no-break
// space into a space.
QString WidgetText(const QPlainTextEdit& edit) {
    QStringList lines;
    for (QTextBlock block = edit.document()->begin(); block.isValid(); block = block.next())
        lines << block.text();
    return lines.join(QLatin1Char('\n'));
}

// In code page 932 unless told otherwise.
class PlainTextBytesTest : public ::testing::Test {
protected:
    explicit PlainTextBytesTest(TCodePage page = TCodePage::Cp932) : Page(page) {
        Edit.setPlainText(QString::fromUtf8("ab€\n検索😀x\n\nlast"));
    }

    // Selects the characters [from, to) of the widget.
    void SelectUnits(int from, int to) {
        QTextCursor cursor = Edit.textCursor();
        cursor.setPosition(from);
        cursor.setPosition(to, QTextCursor::KeepAnchor);
        Edit.setTextCursor(cursor);
    }

    // Before the widget and its bytes.
    TCodePageGuard Page;
    QPlainTextEdit Edit;
    TPlainTextBytes Bytes{&Edit};
};

class PlainTextBytesBothPagesTest : public PlainTextBytesTest,
                                    public ::testing::WithParamInterface<TCodePage> {
protected:
    PlainTextBytesBothPagesTest() : PlainTextBytesTest(GetParam()) {}
};

INSTANTIATE_TEST_SUITE_P(Pages, PlainTextBytesBothPagesTest,
                         ::testing::Values(TCodePage::Cp932, TCodePage::Utf8),
                         [](const auto& info) { return info.param == TCodePage::Utf8 ? "Utf8" : "Cp932"; });

TEST_F(PlainTextBytesTest, TextAndLinesFollowTheWidget) {
    EXPECT_EQ(Bytes.Text(), Encoded(WidgetText(Edit)));
    const int32_t secondLine = 2 + static_cast<int32_t>(EditorStandInBytes) + 2;
    EXPECT_EQ(Bytes.LineIndex(1), secondLine);
    EXPECT_EQ(Bytes.LineIndex(2), secondLine + 4 + static_cast<int32_t>(EditorStandInBytes) + 1 + 2);
    EXPECT_EQ(Bytes.LineIndex(4), -1);
    // A user's edit is seen at the next read.
    Edit.moveCursor(QTextCursor::End);
    QTest::keyClicks(&Edit, "!");
    EXPECT_EQ(Bytes.Text(), Encoded(WidgetText(Edit)));
}

// Offsets and widget positions, both ways: each character's bytes map to
// its start; an offset inside a character or a CR LF counts as its start.
TEST_F(PlainTextBytesTest, OffsetsMapToCharacterStarts) {
    const int32_t standIn = static_cast<int32_t>(EditorStandInBytes);
    struct {
        int32_t offset;
        int position;
        bool start; // whether a character (or a CR LF) begins at the offset
    } cases[] = {{0, 0, true},
                 {2, 2, true},
                 {3, 2, false},
                 {2 + standIn, 3, true},
                 {2 + standIn + 1, 3, false},
                 {2 + standIn + 2, 4, true},
                 {2 + standIn + 2 + 2 + 1, 5, false},
                 {2 + standIn + 2 + 4 + 3, 6, false},
                 {100000, 15, false}};
    for (const auto& c : cases) {
        Bytes.SetSelStart(c.offset);
        Bytes.Flush();
        EXPECT_EQ(Edit.textCursor().position(), c.position) << "offset " << c.offset;
        if (c.offset <= Bytes.TextLength()) {
            EXPECT_EQ(Bytes.IsCharacterStart(c.offset), c.start) << "offset " << c.offset;
        }
    }
    // Select 検索😀 by bytes and read them back.
    Bytes.SetSelStart(Bytes.LineIndex(1));
    Bytes.SetSelLength(4 + standIn);
    EXPECT_EQ(Edit.textCursor().selectedText(), QString::fromUtf8("検索😀"));
    EXPECT_EQ(Bytes.SelText(), Encoded(QString::fromUtf8("検索😀")));
    EXPECT_EQ(Bytes.LineFromChar(-1), 1);
}

// The column the caption would show counts the code page's bytes, a
// character that the code page cannot hold counting as the one byte of its
// '?', whatever its stand-in takes.
TEST(PlainTextBytes, ColumnCountsTheCodePagesBytes) {
    struct {
        TCodePage page;
        const char16_t* line;
        int32_t column; // after the line
    } cases[] = {
        {TCodePage::Cp932, u"検索😀", 1 + 4 + 1},
        {TCodePage::Utf8, u"検索😀", 1 + 6 + 4},
        {TCodePage::Utf8, u"é\xD83D", 1 + 2 + 1},
    };
    for (const auto& c : cases) {
        const TCodePageGuard page(c.page);
        QPlainTextEdit edit;
        const TPlainTextBytes bytes(&edit);
        edit.setPlainText(QStringLiteral("first\n") + QString::fromUtf16(c.line));
        edit.moveCursor(QTextCursor::End);
        EXPECT_EQ(bytes.Column(), c.column) << QString::fromUtf16(c.line).toStdString();
    }
}

TEST_P(PlainTextBytesBothPagesTest, SelectedTextIsReplacedAsOneUndoStep) {
    SelectUnits(1, 3); // "b€"
    Bytes.SetSelText(Encoded(QString::fromUtf8("😁\nz")));
    EXPECT_EQ(Edit.toPlainText(), QString::fromUtf8("a😁\nz\n検索😀x\n\nlast"));
    EXPECT_EQ(Edit.textCursor().position(), 5);
    Edit.undo();
    EXPECT_EQ(Edit.toPlainText(), QString::fromUtf8("ab€\n検索😀x\n\nlast"));
}

// A new whole text reaches the widget as the lines that differ, in one undo
// step; every other character stays the widget's own.
TEST_P(PlainTextBytesBothPagesTest, NewTextChangesOnlyTheLinesThatDiffer) {
    Edit.appendPlainText(QStringLiteral("kept"));
    QTextCursor lastLine(Edit.document()->lastBlock());
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    lastLine.select(QTextCursor::LineUnderCursor);
    lastLine.mergeCharFormat(bold);
    const QString before = Edit.toPlainText();

    std::string text = Bytes.Text();
    text[text.find('x')] = 'y';
    Bytes.SetText(text);
    EXPECT_EQ(Edit.toPlainText(), QString::fromUtf8("ab€\n検索😀y\n\nlast\nkept"));
    EXPECT_EQ(Bytes.Text(), text);
    EXPECT_TRUE(Edit.document()->lastBlock().begin().fragment().charFormat().font().bold());
    Edit.undo();
    EXPECT_EQ(Edit.toPlainText(), before);
}

TEST_P(PlainTextBytesBothPagesTest, RandomEditsKeepBytesAndWidgetInStep) {
    std::mt19937 random(7);
    const char* pieces[] = {"a", "?", "€", "😀", "検", "\n", "ｱ", "〜", "\u00A0", "\u2028", "é", "Д"};
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
    for (int round = 0; round < 200; ++round) {
        std::uniform_int_distribution<int> at(0, Edit.document()->characterCount() - 1);
        int from = at(random), to = at(random);
        if (from > to)
            std::swap(from, to);
        SelectUnits(from, to);
        const QString inserted = QString::fromUtf8(pieces[piece(random)]);
        if (round % 2 == 0)
            Edit.textCursor().insertText(inserted); // the user's edit
        else
            Bytes.SetSelText(Encoded(inserted));
        ASSERT_EQ(Bytes.Text(), Encoded(WidgetText(Edit))) << "round " << round;
        const std::string shorter = Bytes.Text().substr(0, Bytes.Text().size() / 2);
        if (round % 10 == 9) {
            // Half of the text, cut at a character start.
            int32_t cut = static_cast<int32_t>(shorter.size());
            while (!Bytes.IsCharacterStart(cut))
                --cut;
            const std::string half = Bytes.Text().substr(0, static_cast<size_t>(cut));
            Bytes.SetText(half);
            ASSERT_EQ(Bytes.Text(), half);
            ASSERT_EQ(Encoded(WidgetText(Edit)), half);
        }
    }
}

} // namespace
