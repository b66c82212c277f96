// "银行间交易" as zhangwei works it: opened from the side menu bar, turned to "交易确认", his
// lines listed (not lina's), "显示已完成" ticked, a repo line's deal and pledges looked at,
// "高级查询" on the last trade day lists that day's line, "交易信息汇总" lists his deals; the
// desk closed with its tab. Then his repo confirmed, reversed and locked.
#include "testing/journeys/desk.h"
#include "testing/modal.h"

#include "framework/data/common/kwpublic.h"
#include "framework/data/common/progdir.h"
#include "framework/data/common/tarninterface.h"
#include "framework/data/query/kwdataset.h"
#include "testing/testclock.h"

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QComboBox>
#include <QFileDialog>
#include <QDir>
#include <QFile>
#include <QJsonObject>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using journeys::DemoOperator;
using journeys::Desk;
using journeys::kStepMs;
using testing_support::Child;

namespace {

using journeys::ClickTab;

// The text of each page of a PDF the program wrote: its objects' streams inflated, and the
// glyph strings of each page read back through the character map of the font they are set in.
QStringList PdfPageTexts(const QByteArray& Pdf)
{
    // A FlateDecode stream is bare zlib data, while qUncompress wants four bytes before it holding
    // the expected length, high byte first. The length is not known here, so a generous guess goes
    // in front: 1000 bytes of data give 1000 * 20 + 4096 = 24096, hex 5E20, written as 00 00 5E
    // 20.
    const auto inflate = [](const QByteArray& Data) {
        QByteArray sized(4, '\0');
        const quint32 guess = static_cast<quint32>(Data.size() * 20 + 4096);
        // The shifts are 24, 16, 8 and 0, so the highest byte of the guess lands first. The other
        // order would make qUncompress read a quite different length.
        for (int k = 0; k < 4; ++k)
            sized[k] = static_cast<char>(guess >> (24 - 8 * k));
        return qUncompress(sized + Data);
    };
    // Objects by number: their dictionaries and their streams.
    QMap<int, QByteArray> dicts, streams;
    // Objects are found by their "N 0 obj" header and not through the file's cross-reference
    // table, so only objects of generation 0 are seen. The references further down ("N 0 R") are
    // matched on the same footing.
    const QRegularExpression objStart(QStringLiteral("(\\d+) 0 obj"));
    // Latin-1 turns each byte into exactly one character, so a position found in this text is also
    // the byte position in Pdf. The loop below relies on it when it takes capturedEnd() as an
    // offset into Pdf; decoding as UTF-8 would shift the offsets after the first binary byte.
    const QString text = QString::fromLatin1(Pdf);
    for (auto m = objStart.globalMatch(text); m.hasNext();) {
        const auto o = m.next();
        const int no = o.captured(1).toInt();
        const qsizetype begin = o.capturedEnd();
        const qsizetype end = Pdf.indexOf("endobj", begin);
        const QByteArray body = Pdf.mid(begin, end - begin);
        // The first "stream" in the body is the keyword after the dictionary; "endstream" contains
        // the same letters but comes later. An object without it, such as a page or a font, is
        // kept in dicts whole and gets no entry in streams.
        const qsizetype st = body.indexOf("stream");
        if (st < 0) {
            dicts[no] = body;
            continue;
        }
        dicts[no] = body.left(st);
        // Six is the length of "stream". The keyword is followed by CR LF or by LF alone, so each
        // of the two is stepped over if present, in that order; a line end left in front of the
        // data would spoil the zlib header.
        qsizetype start = st + 6;
        if (body.at(start) == '\r')
            ++start;
        if (body.at(start) == '\n')
            ++start;
        // The last "endstream" is taken, not the first, so that the same letters occurring by
        // chance inside binary data do not cut the stream short.
        const QByteArray raw = body.mid(start, body.lastIndexOf("endstream") - start);
        // The dictionary stored just above decides: only streams marked FlateDecode are inflated,
        // others are kept as they stand. The assignment to dicts must therefore come before this
        // line.
        streams[no] = dicts[no].contains("/FlateDecode") ? inflate(raw) : raw;
    }
    const QRegularExpression hex(QStringLiteral("<([0-9A-Fa-f]+)>"));
    // One bfrange entry has three parts: first code, last code, and either a bracketed list of
    // targets or a single one. The third capture keeps its brackets, because the code below tells
    // the two forms apart by the leading "[".
    const QRegularExpression range(QStringLiteral("<([0-9A-Fa-f]+)>\\s*<([0-9A-Fa-f]+)>\\s*(\\[[^\\]]*\\]|<[0-9A-Fa-f]+>)"));
    // Targets in the map are UTF-16, four hex digits a unit: "4E004E8C" gives the two characters
    // 一二. A surrogate pair comes out as two units in a row, which is how QString holds it. Fewer
    // than four digits left at the end are dropped.
    const auto unicode = [](const QString& Hex) {
        QString s;
        for (int k = 0; k + 4 <= Hex.size(); k += 4)
            s += QChar(Hex.mid(k, 4).toUShort(nullptr, 16));
        return s;
    };
    // The character map of each font object.
    const auto cmapOf = [&](const QByteArray& Map) {
        // Keys are glyph codes as upper-case hex text, not numbers, and values are the characters
        // they stand for. The page reader looks codes up by the same kind of text, so case and
        // digit count must agree on both sides.
        QHash<QString, QString> glyphs;
        const QString t = QString::fromLatin1(Map);
        for (const QString& kind : {QStringLiteral("bfchar"), QStringLiteral("bfrange")}) {
            // A map may hold several sections of one kind. Each search starts one character after
            // the previous "begin" so that the next section is found; indexOf gives -1 when there
            // are no more, which ends the loop.
            for (qsizetype b = t.indexOf(QStringLiteral("begin") + kind); b >= 0;
                 b = t.indexOf(QStringLiteral("begin") + kind, b + 1)) {
                // The matching "end" word bounds the section. Without it the codes of a following
                // section, or of the other kind, would be read as part of this one.
                const qsizetype e = t.indexOf(QStringLiteral("end") + kind, b);
                QStringList codes;
                for (auto m = hex.globalMatch(t.mid(b, e - b)); m.hasNext();)
                    codes << m.next().captured(1).toUpper();
                // In a bfchar section the codes come in pairs, glyph then text: <0003> <0020>
                // stores a space under "0003". The condition k + 1 < size leaves out a last code
                // that has no partner.
                if (kind == QLatin1String("bfchar"))
                    for (int k = 0; k + 1 < codes.size(); k += 2)
                        glyphs[codes[k]] = unicode(codes[k + 1]);
                else
                    // A range maps to consecutive characters or, given an array, one each.
                    for (auto r = range.globalMatch(t.mid(b, e - b)); r.hasNext();) {
                        // Here the flat list of codes is not enough, since an array may hold a
                        // varying number of targets; the section is therefore matched again entry
                        // by entry. The entry <0005> <0007> <4E00> covers three glyphs: 0005 to
                        // 4E00, 0006 to 4E01 and 0007 to 4E02.
                        const auto x = r.next();
                        const uint from = x.captured(1).toUInt(nullptr, 16), to = x.captured(2).toUInt(nullptr, 16);
                        QStringList targets;
                        for (auto h = hex.globalMatch(x.captured(3)); h.hasNext();)
                            targets << h.next().captured(1);
                        const bool list = x.captured(3).startsWith(QLatin1Char('['));
                        // Both ends of the range belong to it, hence <=. An entry without a
                        // target, such as an empty array, adds nothing; the test also keeps
                        // targets[0] below within bounds.
                        for (uint g = from; g <= to && !targets.isEmpty(); ++g) {
                            // The number is turned back into text with as many digits as the
                            // entry's first code, zeros in front and letters in upper case: 10 in
                            // a four-digit range becomes "000A". Written as "a" it would not be
                            // found when a page asks for "000A".
                            const QString key =
                                QStringLiteral("%1").arg(g, x.captured(1).size(), 16, QLatin1Char('0')).toUpper();
                            // With an array each glyph takes the target at its distance from the
                            // start of the range; an array shorter than the range leaves the
                            // remaining glyphs with empty text. With a single target the distance
                            // is added to its first four digits, so one UTF-16 unit is produced
                            // for each glyph.
                            if (list)
                                glyphs[key] = g - from < uint(targets.size()) ? unicode(targets[int(g - from)]) : QString();
                            else
                                glyphs[key] = QChar(
                                    static_cast<ushort>(targets[0].left(4).toUShort(nullptr, 16) + (g - from)));
                        }
                    }
            }
        }
        return glyphs;
    };
    // Maps are kept by the object number of the font whose dictionary names them, not by the
    // number of the map stream itself, because pages lead to the font. A reference to a stream
    // that was not collected yields an empty map.
    QMap<int, QHash<QString, QString>> fontMaps;
    const QRegularExpression toUnicode(QStringLiteral("/ToUnicode (\\d+) 0 R"));
    for (auto it = dicts.cbegin(); it != dicts.cend(); ++it) {
        const auto m = toUnicode.match(QString::fromLatin1(it.value()));
        if (m.hasMatch())
            fontMaps[it.key()] = cmapOf(streams.value(m.captured(1).toInt()));
    }
    // Resource names of the fonts, and each page's content in page order.
    QHash<QString, int> fontNames;
    // The short names that page contents use for fonts are gathered over the whole document and
    // not page by page. A name is thus taken to mean one font throughout; where it occurs again,
    // the last reference counts.
    const QRegularExpression fontRef(QStringLiteral("/(F\\d+) (\\d+) 0 R"));
    for (auto m = fontRef.globalMatch(text); m.hasNext();) {
        const auto f = m.next();
        fontNames[f.captured(1)] = f.captured(2).toInt();
    }
    // One expression catches both a font choice ("/F5 12 Tf") and a glyph string ("<0003...>"), so
    // that a single pass meets them in the order they were written. That order matters: a string
    // is to be read through the font chosen last before it.
    const QRegularExpression token(QStringLiteral("/(F\\d+) [\\d.]+ Tf|<([0-9A-Fa-f]+)>"));
    QStringList pages;
    // QMap walks its keys in ascending order, so the texts come out by object number. The tests
    // that index the result by page rely on page objects being numbered in page order.
    for (auto it = dicts.cbegin(); it != dicts.cend(); ++it) {
        const QString d = QString::fromLatin1(it.value());
        // "/Type /Page" is also the beginning of "/Type /Pages", the node that groups pages, so
        // that one has to be ruled out separately or it would be examined as a page.
        if (!d.contains(QStringLiteral("/Type /Page")) || d.contains(QStringLiteral("/Type /Pages")))
            continue;
        const auto c = QRegularExpression(QStringLiteral("/Contents (\\d+) 0 R")).match(d);
        if (!c.hasMatch())
            continue;
        QString page;
        // Null means that no usable font has been chosen yet, and strings met in that state are
        // skipped. The pointer leads into fontMaps, which is complete and no longer changed by
        // now, so it stays valid for the whole loop.
        const QHash<QString, QString>* glyphs = nullptr;
        for (auto m = token.globalMatch(QString::fromLatin1(streams.value(c.captured(1).toInt()))); m.hasNext();) {
            const auto t = m.next();
            if (!t.captured(1).isEmpty()) {
                // Two steps: the resource name gives the font's object number, and that number
                // gives its map. A font without a map sets the pointer back to null, so its
                // strings are not read through the font before it.
                const auto f = fontMaps.constFind(fontNames.value(t.captured(1)));
                glyphs = f == fontMaps.cend() ? nullptr : &f.value();
                continue;
            }
            const QString code = t.captured(2).toUpper();
            // Glyph codes are two bytes, so four hex digits a glyph: "00030005" is the glyphs 0003
            // and 0005. A code that the map does not know adds nothing to the page's text.
            for (int k = 0; glyphs && k + 4 <= code.size(); k += 4)
                page += glyphs->value(code.mid(k, 4));
        }
        // The fonts map some glyphs to their compatibility characters (radicals for 行, 日).
        pages << page.normalized(QString::NormalizationForm_KC);
    }
    return pages;
}

TEST(BankDealJourney, ZhangweiFollowsHisLinesTheirDealsAndTheSummary)
{
    // The steps run in one session and build on each other: the line picked decides which deals
    // are listed, and the dated query replaces the day's lines. Moving a step changes what the
    // checks after it see.
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("银行间交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("银行间交易"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "pgMain");
        ASSERT_TRUE(pages);
        ClickTab(pages, QStringLiteral("交易确认"));
        QTableView* list = nullptr;
        // The grid is looked up anew on each try, so it is also found if it comes into being only
        // after the tab was turned. The condition holds only with a grid found, which is why list
        // can be used without a check afterwards.
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                list = w->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
                return list && journeys::GridShows(list, QStringLiteral("956001"));
            },
            kStepMs, "his dispensed lines"));
        EXPECT_TRUE(journeys::GridShows(list, QStringLiteral("956003")));
        // Lines that must be missing are checked only after 956001 has been seen. On a grid not
        // yet filled these checks would pass without proving anything.
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("957001"))) << "lina's";
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("956004"))) << "completed, box clear";
        desk.Picture("interbank-dealing");
        EXPECT_EQ(
            journeys::CaptionAroundEditor(Child<QAbstractButton>(w, "chkAutoRefresh"), Child<QWidget>(w, "spedtInterval")),
            QStringLiteral("自动刷新 频率 [60] 秒"));

        // "显示已完成" with Space, as the keyboard user ticks it.
        w->window()->activateWindow();
        auto* complete = Child<QAbstractButton>(w, "chkComplete");
        ASSERT_TRUE(complete);
        complete->setFocus(Qt::TabFocusReason);
        QTest::keyClick(complete, Qt::Key_Space);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("956004")); }, kStepMs,
                                 "the completed line"));
        // A second Space clears the box again, so the steps that follow start from the same
        // setting as before.
        QTest::keyClick(complete, Qt::Key_Space);

        // The financing repo: its deal and the bonds it pledges.
        ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("956003")));
        // These two grids show the details of the line picked just above. Only the deal is waited
        // for; the pledged bond is read straight after, so it has to be there by the time the deal
        // is.
        auto* deals = w->findChild<QTableView*>(QStringLiteral("dbgdOutDeal"));
        auto* pledges = w->findChild<QTableView*>(QStringLiteral("dbgdDealMortagage"));
        ASSERT_TRUE(deals && pledges);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(deals, QStringLiteral("TARN1102")); }, kStepMs,
                                 "the repo's deal"));
        EXPECT_TRUE(journeys::GridShows(pledges, QStringLiteral("24附息国债01")));
        EXPECT_TRUE(Child<QPushButton>(w, "btnInstrDone")->isEnabled()) << "95 % done";

        // "高级查询" on the last trade day: that day's line from the history tables.
        TKwDataSet q;
        // The answer is read on the lines right after Open, so the query has to have come back by
        // then; a request that goes on in the background would leave nothing to read yet.
        q.SetSyncReq(true);
        // Dates are stored as yyyyMMdd numbers, which sort like the days themselves, so the
        // largest one below the business day is the trade day before it. On a Monday, with the
        // weekend not marked '1' and Friday marked, that is Friday.
        q.SetSQLText(QStringLiteral("select max(l_date) from ttradedate where c_trade_date = '1' and l_date < ") +
                     testing_support::TestBusinessDate().toString(QStringLiteral("yyyyMMdd")));
        q.Open();
        const QDate day = QDate::fromString(q.Fields(0).AsString(), QStringLiteral("yyyyMMdd"));
        // Text that is not a date in that form gives an invalid QDate. Stopping here keeps the
        // dialog below from being filled with a meaningless day.
        ASSERT_TRUE(day.isValid());
        // The handler is set up before the button is clicked, because it has to be waiting when
        // the dialog opens. Both ends of the range get the same day, so exactly one day is asked
        // for.
        testing_support::WhenModalNamed(QStringLiteral("frmDealMgntQry"), [day](QWidget* d) {
            for (const char* name : {"kwDateBegin", "kwDateEnd"}) {
                auto* date = d->findChild<QDateTimeEdit*>(QLatin1String(name));
                // An ASSERT inside a handler leaves only that handler, not the test. The steps
                // after it go on and are then stopped or failed by their own checks.
                ASSERT_TRUE(date) << name;
                // Its tick box ticked with Space, then the day typed.
                for (QCheckBox* tick : date->findChildren<QCheckBox*>())
                    if (!tick->isChecked()) {
                        tick->setFocus(Qt::TabFocusReason);
                        QTest::keyClick(tick, Qt::Key_Space);
                    }
                journeys::TypeDate(date, day);
            }
            QTest::mouseClick(Child<QAbstractButton>(d, "btnOk"), Qt::LeftButton);
        });
        testing_support::ClickQueued(Child<QPushButton>(w, "kwAdvQuery"));
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("946001")); }, kStepMs,
                                 "the last trade day's line"));
        // The line of the past day has been seen by now; that 956001 is gone shows that the query
        // replaced the day's list and did not add to it.
        EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("956001")));

        // "交易信息汇总": his deals, the repo among them.
        ClickTab(pages, QStringLiteral("交易信息汇总"));
        QTableView* summary = nullptr;
        EXPECT_TRUE(desk.WaitFor(
            [&] {
                summary = w->findChild<QTableView*>(QStringLiteral("dbgridInstrDealInfo"));
                return summary && journeys::GridShows(summary, QStringLiteral("TARN1102"));
            },
            kStepMs, "the deal summary"));
        EXPECT_FALSE(journeys::GridShows(summary, QStringLiteral("TARN1105"))) << "lina's fund";
        // Under the deal numbers the sum line counts his four deals and chenjie's DVP bond buy
        // (TARN192451, instruction 192491) on fund 1's combination he holds too.
        // The plug-in has its own copy of the footer's class: found by its class name, read through
        // its invokable.
        QWidget* footer = nullptr;
        // The search covers what lies under the summary's parent, where the footer sits beside the
        // grid. If several widgets had this class name the last would be taken; with none, footer
        // stays null and the next check stops the test.
        for (QWidget* c : summary->parentWidget()->findChildren<QWidget*>())
            if (QLatin1String(c->metaObject()->className()) == QLatin1String("TGridFooter"))
                footer = c;
        ASSERT_TRUE(footer);
        // The column is found by its title, so the check does not depend on the order of columns.
        // -1 marks a title not found and is stopped before it is passed to the footer.
        int dealNo = -1;
        for (int c = 0; c < summary->model()->columnCount(); ++c)
            if (summary->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("成交编号"))
                dealNo = c;
        ASSERT_GE(dealNo, 0);
        QString count;
        // The call goes by name and argument types through the meta-object, which works without
        // the class being known here. invokeMethod returns false if no such invokable exists, so a
        // renamed or changed TextOf fails at this line and not as a wrong count.
        ASSERT_TRUE(QMetaObject::invokeMethod(footer, "TextOf", Q_RETURN_ARG(QString, count), Q_ARG(int, dealNo)));
        EXPECT_EQ(count, QStringLiteral("5"));
        EXPECT_TRUE(journeys::GridShows(summary, QStringLiteral("TARN192451")));

        // "打印" previews the summary; "导出" writes it; "参数定制" shows his ticket folders.
        QWidget* info = Child<QWidget>(w, "frmBankInstrDealInfo");
        ASSERT_TRUE(info);
        QString previewed;
        // This handler takes whichever modal window comes up, without a name. The title is read
        // before reject(), and the wait below wants both a title and no modal window left, so the
        // preview is gone before the next dialog is asked for.
        testing_support::WhenModal(
            [&](QWidget* dialog) {
                previewed = dialog->windowTitle();
                // The handler is given a plain QWidget; the cast is sound only because the window
                // is a QDialog. The same holds for the export dialog below.
                static_cast<QDialog*>(dialog)->reject();
            },
            nullptr, kStepMs);
        QTest::mouseClick(Child<QPushButton>(info, "btnPrint"), Qt::LeftButton);
        EXPECT_TRUE(desk.WaitFor([&] { return !previewed.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                 "the print preview"));
        EXPECT_EQ(previewed, QStringLiteral("打印预览"));
        // The folder and its content are deleted when this object goes out of scope. The workbook
        // has to be waited for inside the same block, as is done below.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString book = folder.filePath(QStringLiteral("deals.xlsx"));
        testing_support::WhenModalNamed(
            QStringLiteral("ExportDialog"),
            [&](QWidget* dialog) {
                testing_support::ChooseFile(dialog, book);
                static_cast<QDialog*>(dialog)->accept();
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(info, "btnExport"), Qt::LeftButton);
        // Only the file's existence is checked; what the workbook holds is not read here.
        EXPECT_TRUE(desk.WaitFor([&] { return QFileInfo::exists(book); }, kStepMs, "the exported workbook"));
        QString templates;
        testing_support::WhenModalNamed(
            QStringLiteral("frmBankParamSetting"),
            [&](QWidget* dialog) {
                // The path is read before the dialog is closed through its button. If the field
                // were missing, templates would stay empty and the wait below would report it.
                if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edtTemplatePath")))
                    templates = edit->text();
                QTest::mouseClick(Child<QPushButton>(dialog, "BtnNo"), Qt::LeftButton);
            },
            kStepMs);
        QTest::mouseClick(Child<QPushButton>(info, "kwbtbtnSet"), Qt::LeftButton);
        EXPECT_TRUE(
            desk.WaitFor([&] { return !templates.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs, "参数定制"));
        EXPECT_EQ(templates, QStringLiteral("templates\\bankticket"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
    });
}

// zhangwei's "查询" on "交易确认" keeps 956003 for its next opening; on "交易信息汇总" "高级查询" opens
// "交易汇总查询": deal dates from the day before to the server's day are refused ("历史和当前不能
// 同时查询") and the dialog stays; the server's day alone lists that day's deals.
TEST(BankDealJourney, ZhangweiUsesTheQueryDialogsOfHisLinesAndHisDealSummary)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("银行间交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("银行间交易"), 0);
        ASSERT_TRUE(w);
        auto* pages = Child<QTabWidget>(w, "pgMain");
        ASSERT_TRUE(pages);
        ClickTab(pages, QStringLiteral("交易确认"));
        QTableView* list = nullptr;
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                list = w->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
                return list && journeys::GridShows(list, QStringLiteral("956001"));
            },
            kStepMs, "his dispensed lines"));

        // "查询" keeps its condition for the next opening; the lines stay those of the day.
        QString caption, kept;
        // caption is set first and so tells that the handler ran. It does not tell that the dialog
        // is finished, hence the wait afterwards also asks that no modal window is left.
        testing_support::WhenModalNamed(QStringLiteral("frmDealQueryDlg"), [&caption](QWidget* d) {
            caption = d->windowTitle();
            auto* number = d->findChild<QLineEdit*>(QStringLiteral("edtInstrDailyNo"));
            ASSERT_TRUE(number);
            journeys::TypeOver(number, QStringLiteral("956003"));
            QTest::keyClick(number, Qt::Key_Tab);
            QTest::mouseClick(Child<QAbstractButton>(d, "btnOk"), Qt::LeftButton);
            // A dialog that refuses the input would stay open and hold up everything after it. It
            // is closed by force here, and the failure recorded, so that the journey goes on to
            // its end.
            if (d->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                testing_support::CloseBox(d);
            }
        });
        testing_support::ClickQueued(Child<QPushButton>(w, "btnQuery"));
        EXPECT_TRUE(desk.WaitFor([&] { return !caption.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                 "查询 answered"));
        EXPECT_EQ(caption, QStringLiteral("查询"));
        // The dialog was asked for 956003 only; that 956001 still shows is the proof that the
        // condition did not narrow the list.
        EXPECT_TRUE(
            desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("956001")); }, kStepMs, "the day's lines"));
        // The second opening only reads the field and leaves through the cancel button, so it does
        // not store anything new. A field that had forgotten its number would leave kept empty,
        // and the wait below would run out.
        testing_support::WhenModalNamed(QStringLiteral("frmDealQueryDlg"), [&kept](QWidget* d) {
            kept = d->findChild<QLineEdit*>(QStringLiteral("edtInstrDailyNo"))->text();
            QTest::mouseClick(Child<QAbstractButton>(d, "btnCancel"), Qt::LeftButton);
        });
        testing_support::ClickQueued(Child<QPushButton>(w, "btnQuery"));
        EXPECT_TRUE(desk.WaitFor([&] { return !kept.isEmpty() && !QApplication::activeModalWidget(); }, kStepMs,
                                 "查询 opened again"));
        EXPECT_EQ(kept, QStringLiteral("956003"));

        ClickTab(pages, QStringLiteral("交易信息汇总"));
        QWidget* info = Child<QWidget>(w, "frmBankInstrDealInfo");
        ASSERT_TRUE(info);
        QStringList told;
        bool closed = false;
        testing_support::WhenModalNamed(QStringLiteral("frmBackInstrDeadInfoQry"), [&](QWidget* d) {
            caption = d->windowTitle();
            auto* from = d->findChild<QDateTimeEdit*>(QStringLiteral("kwDealDate"));
            auto* to = d->findChild<QDateTimeEdit*>(QStringLiteral("kwDealDateTo"));
            ASSERT_TRUE(from && to);
            // The dialog opens on the server's day.
            const QDate today = to->date();
            // The tick boxes belong to the date fields themselves and are found as their children.
            // Only those still clear get a Space, since a Space on a ticked one would clear it.
            for (QDateTimeEdit* date : {from, to})
                for (QCheckBox* tick : date->findChildren<QCheckBox*>())
                    if (!tick->isChecked()) {
                        tick->setFocus(Qt::TabFocusReason);
                        QTest::keyClick(tick, Qt::Key_Space);
                    }
            // From the day before to the server's day is the shortest range that touches both
            // history and the current day, which is what the refusal is about.
            journeys::TypeDate(from, today.addDays(-1));
            journeys::TypeDate(to, today);
            // The refusal comes up while the click is being handled, so the answer has to be
            // arranged before clicking. told then holds the text of the one box.
            testing_support::AnswerBoxes(&told, 1, d);
            QTest::mouseClick(Child<QAbstractButton>(d, "btnOk"), Qt::LeftButton);
            EXPECT_TRUE(d->isVisible()) << "the refusal keeps the dialog";
            // Only the start date is changed. With both ends on the server's day the same button
            // has to close the dialog, and closed becomes true only if it really did.
            journeys::TypeDate(from, today);
            QTest::mouseClick(Child<QAbstractButton>(d, "btnOk"), Qt::LeftButton);
            closed = !d->isVisible();
            if (d->isVisible())
                testing_support::CloseBox(d);
        });
        testing_support::ClickQueued(Child<QPushButton>(info, "kwbtbtnQry"));
        EXPECT_TRUE(
            desk.WaitFor([&] { return closed && !QApplication::activeModalWidget(); }, kStepMs, "交易汇总查询 answered"));
        EXPECT_EQ(caption, QStringLiteral("交易汇总查询"));
        // The whole list is compared, not just its first entry, so a refusal that did not appear
        // fails here as well as one with another wording.
        EXPECT_EQ(told, QStringList{QStringLiteral("历史和当前不能同时查询")});
        auto* summary = w->findChild<QTableView*>(QStringLiteral("dbgridInstrDealInfo"));
        ASSERT_TRUE(summary);
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(summary, QStringLiteral("TARN1102")); }, kStepMs,
                                 "today's deals"));
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
    });
}

// chenjie holds right 2 on the desk: 交易确认 lists every dealer's lines.
TEST(BankDealJourney, ChenjieSeesEveryDealersLines)
{
    // The right is shown by contrast with zhangwei's first journey: there 957001 must be missing,
    // here the same line has to be listed beside his 956001.
    journeys::RunJourney(DemoOperator("chenjie"), [](Desk& desk) {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("银行间交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("银行间交易"), 0);
        ASSERT_TRUE(w);
        ClickTab(Child<QTabWidget>(w, "pgMain"), QStringLiteral("交易确认"));
        QTableView* list = nullptr;
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                list = w->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
                return list && journeys::GridShows(list, QStringLiteral("956001"));
            },
            kStepMs, "zhangwei's lines"));
        // No second wait is needed. zhangwei's line has been seen, so the list is filled and
        // lina's line has to be in it.
        EXPECT_TRUE(journeys::GridShows(list, QStringLiteral("957001"))) << "lina's";
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
    });
}

// zhangwei opens "银行间交易" on "交易确认", ticks "显示已完成" with Space (the line dealt in full
// stays listed with its deal) and clicks his financing repo 956003; Cell the cell the click went
// to: its number, shown and no tick box.
void PickRepo956003(Desk& desk, QWidget*& Window, QTableView*& List, QModelIndex& Cell)
{
    // The results go out through references because an ASSERT can be used only in a function
    // returning void. A failed ASSERT ends this function alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE; otherwise they would go on with a null window or grid.
    desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("银行间交易"));
    QWidget* w = Window = desk.WaitForWindow(QStringLiteral("银行间交易"), 0);
    ASSERT_TRUE(w);
    ClickTab(Child<QTabWidget>(w, "pgMain"), QStringLiteral("交易确认"));
    // list is another name for the caller's List, so what the wait finds is already handed back.
    // It must refer to a variable that outlives this call.
    QTableView*& list = List;
    ASSERT_TRUE(desk.WaitFor(
        [&] {
            list = w->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
            return list && journeys::GridShows(list, QStringLiteral("956003"));
        },
        kStepMs, "his lines"));
    w->window()->activateWindow();
    auto* complete = Child<QAbstractButton>(w, "chkComplete");
    ASSERT_TRUE(complete);
    complete->setFocus(Qt::TabFocusReason);
    QTest::keyClick(complete, Qt::Key_Space);
    EXPECT_TRUE(
        desk.WaitFor([&] { return journeys::GridShows(list, QStringLiteral("956004")); }, kStepMs, "the completed lines"));
    ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("956003")));
    // The loop runs only while Cell is invalid, so the caller has to pass a fresh index; a valid
    // one would be kept as it is. The row is the one made current by the click just before.
    for (int c = 0; c < list->model()->columnCount() && !Cell.isValid(); ++c) {
        // The text must equal the number, which leaves out columns that merely contain it. Hidden
        // columns are skipped, since they have no area on the screen that a double click could
        // hit. A QModelIndex is good only until the model changes, so callers use it at once.
        const QModelIndex at = list->model()->index(list->currentIndex().row(), c);
        if (!list->isColumnHidden(c) && at.data().toString() == QLatin1String("956003"))
            Cell = at;
    }
    ASSERT_TRUE(Cell.isValid());
}

// zhangwei's financing repo 956003: a double click opens the repo window "质押式回购" with the
// deal number drawn for it, the bank and the two pledges; he types his own number and confirms;
// the deal shows on "指令成交"; "按成交回溯" takes it back; then he ticks the line's lock and
// "质押式回购质押券锁定" registers its bonds; "修改质押券" locks 240205 again at 30 万元.
TEST(BankDealJourney, ZhangweiConfirmsReversesAndLocksHisRepo)
{
    // Two functions are passed: the first works the desk, the second looks in the back office's
    // tables at what the steps left behind. The order inside the first is fixed, as the reversal
    // needs the deal and the change of bonds needs the lock.
    journeys::RunJourney(
        DemoOperator("zhangwei"),
        [](Desk& desk) {
            QWidget* w = nullptr;
            QTableView* list = nullptr;
            QModelIndex cell;
            ASSERT_NO_FATAL_FAILURE(PickRepo956003(desk, w, list, cell));

            // The deal in "质押式回购": the repo's last 100 万元 with its two pledges and its bank;
            // its number typed over the one drawn, "成交确认" clicked.
            bool opened = false;
            QStringList inside;
            // The dialog is worked wholly inside this handler. The double click further down
            // returns only when the dialog is done, which is why opened can be checked on the very
            // next line.
            testing_support::WhenModalNamed(QStringLiteral("frmMortagageRepoTrade"), [&](QWidget* d) {
                opened = true;
                EXPECT_EQ(d->windowTitle(), QStringLiteral("质押式回购"));
                QLineEdit* no = journeys::ValueOf(d, "edtDealNo");
                QLineEdit* amount = journeys::ValueOf(d, "edtTradeBalance");
                ASSERT_TRUE(no && amount);
                EXPECT_FALSE(no->text().isEmpty()) << "a number drawn for the deal";
                EXPECT_NEAR(amount->text().remove(QLatin1Char(',')).toDouble(), 100, 1e-6) << amount->text().toStdString();
                auto* pledged = Child<QTableView>(d, "dbgdMortagageRepo");
                ASSERT_TRUE(pledged);
                EXPECT_TRUE(journeys::GridShows(pledged, QStringLiteral("240001")));
                EXPECT_TRUE(journeys::GridShows(pledged, QStringLiteral("240205")));
                auto* rival = d->findChild<QWidget*>(QStringLiteral("bcTradeRival"));
                ASSERT_TRUE(rival);
                QStringList shown;
                // The bank's field is made up of several parts; the texts of its combo boxes are
                // joined, so it does not matter which of them holds the name.
                for (const QComboBox* e : rival->findChildren<QComboBox*>())
                    shown << e->currentText();
                EXPECT_TRUE(shown.join(QLatin1Char('|')).contains(QStringLiteral("东江银行")))
                    << shown.join(QLatin1Char('|')).toStdString();
                // The line's trader 陈立 on the trader button, ticked in his contacts (his number
                // found by his name among the bank's); closed with 取消.
                auto* trader = Child<QAbstractButton>(d, "btnRivalOperator");
                ASSERT_TRUE(trader);
                EXPECT_EQ(trader->text(), QStringLiteral("陈立"));
                QString ticked;
                // A handler within a handler: the contact list opens on top of the repo window. It
                // too is set up before its button is clicked, and ticked is already filled when
                // the click returns.
                testing_support::WhenModalNamed(QStringLiteral("RivalTraderEdit"), [&ticked](QWidget* e) {
                    if (auto* id = Child<QLineEdit>(e, "edtTraderId"))
                        ticked = id->text();
                    QTest::mouseClick(Child<QAbstractButton>(e, "btnCancle"), Qt::LeftButton);
                });
                QTest::mouseClick(trader, Qt::LeftButton);
                EXPECT_EQ(ticked, QStringLiteral("T0101"));
                journeys::TypeOver(no, QStringLiteral("IBJ001"));
                QTest::keyClick(no, Qt::Key_Tab);
                // The line's own settlement shown, not the bank template's; the maturity leg
                // changed to the template's 见款付券, less favourable: asked, and agreed; then the
                // confirmation's notice.
                auto* second = d->findChild<QWidget*>(QStringLiteral("bcSecondSettleType"));
                // The combo box is a child of the named field, so it is fetched in two steps, each
                // checked before use.
                ASSERT_TRUE(second);
                QComboBox* secondBox = second->findChild<QComboBox*>();
                ASSERT_TRUE(secondBox);
                EXPECT_TRUE(secondBox->currentText().contains(QStringLiteral("券款对付")))
                    << secondBox->currentText().toStdString();
                journeys::ChooseItem(secondBox, QStringLiteral("见款付券"), Qt::MatchContains);
                // Two boxes are expected from the one click, and the order of their texts matters:
                // first the question about the less favourable settlement, then the notice of
                // success. They are compared as entries 0 and 1 below.
                testing_support::AnswerBoxes(&inside, 2, d);
                QTest::mouseClick(Child<QAbstractButton>(d, "btnDeal"), Qt::LeftButton);
                // If the confirmation did not go through, the window is closed here so that the
                // journey is not stuck in it; the missing deal then fails the wait below.
                if (d->isVisible())
                    testing_support::CloseBox(d);
            });
            // The row is scrolled into view first, because visualRect of a row outside the visible
            // part gives a point where no click can land. The click goes to the viewport, which is
            // the widget that takes an item view's mouse events.
            list->scrollTo(cell);
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
            EXPECT_TRUE(opened);
            auto* deals = w->findChild<QTableView*>(QStringLiteral("dbgdOutDeal"));
            ASSERT_TRUE(deals);
            EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(deals, QStringLiteral("IBJ001")); }, kStepMs,
                                     "the deal on 指令成交"))
                << inside.join(QLatin1Char('|')).toStdString();
            // value(0) gives an empty string if no box came up, where indexing would go past the
            // end. The check then fails with a message and the journey goes on.
            EXPECT_TRUE(inside.value(0).startsWith(QStringLiteral("到期结算方式对己方的有利性低于指令的结算方式(券款对付)")))
                << inside.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(inside.value(1), QStringLiteral("指令成交确认操作成功。"))
                << inside.join(QLatin1Char('|')).toStdString();

            // 按成交回溯 on it: asked once, then gone.
            ASSERT_TRUE(journeys::ClickRowShowing(deals, QStringLiteral("IBJ001")));
            // The deal has to be the picked row before this button is used. seen is compared as a
            // whole list below, so the question must have come up with exactly this text.
            QStringList seen;
            testing_support::AnswerBoxes(&seen, 1);
            testing_support::ClickQueued(Child<QPushButton>(w, "btnDealRollBack"));
            EXPECT_TRUE(desk.WaitFor([&] { return !journeys::GridShows(deals, QStringLiteral("IBJ001")); }, kStepMs,
                                     "the deal reversed"));
            EXPECT_EQ(seen, QStringList{"确定要回溯所选的成交记录吗?"});

            // The lock: the tick box of the line with Space, the bonds chosen in the lock dialog.
            ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("956003")));
            // The column is recognised by what its cell allows, not by title or place. The key
            // presses below do not use it to get there; it serves to check where they arrived.
            int tickColumn = -1;
            for (int c = 0; c < list->model()->columnCount() && tickColumn < 0; ++c)
                if (list->model()->flags(list->model()->index(list->currentIndex().row(), c)) & Qt::ItemIsUserCheckable)
                    tickColumn = c;
            ASSERT_GE(tickColumn, 0);
            bool locked = false;
            testing_support::WhenModalNamed(QStringLiteral("frmHGDealOp"), [&locked](QWidget* d) {
                locked = true;
                EXPECT_EQ(d->windowTitle(), QStringLiteral("质押式回购质押券锁定"));
                // Both bonds the repo pledges must be in the list before the lock is registered
                // with the button.
                EXPECT_EQ(d->findChild<QTreeWidget*>(QStringLiteral("lstHgBond"))->topLevelItemCount(), 2);
                QTest::mouseClick(Child<QAbstractButton>(d, "btnDeal"), Qt::LeftButton);
            });
            w->window()->activateWindow();
            list->setFocus();
            // Home takes the row's first column, the lock tick; Space ticks it.
            QTest::keyClick(list, Qt::Key_Home);
            // Space acts on the current cell. If Home had landed elsewhere the line would not be
            // locked, and this check names the cause before the wait for the dialog runs out.
            EXPECT_EQ(list->currentIndex().column(), tickColumn);
            QTest::keyClick(list, Qt::Key_Space);
            EXPECT_TRUE(desk.WaitFor([&] { return locked; }, kStepMs, "the lock dialog"));
            auto* bonds = w->findChild<QTableView*>(QStringLiteral("dbgrdhEntrust"));
            ASSERT_TRUE(bonds);
            EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(bonds, QStringLiteral("24附息国债01")); }, kStepMs,
                                     "the locked bonds"));

            // "修改质押券" on "锁定质押券": the lock dialog again; 240205 chosen, "修改" opens the
            // bond editor, its face lowered to 30 万元 and saved; "锁定" registers the new choice.
            ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("956003")));
            ASSERT_TRUE(ClickTab(Child<QTabWidget>(w, "pgTradeInfo"), QStringLiteral("锁定质押券")));
            ASSERT_TRUE(journeys::Visible<QPushButton>(w, "kwbtbtnChangeBond"));
            QString editor, changedLine;
            bool relocked = false;
            // The same dialog as for the first lock, this time through its button for changes.
            // relocked becomes true only if the dialog closed after registering, so a refused lock
            // fails the wait.
            testing_support::WhenModalNamed(QStringLiteral("frmHGDealOp"), [&](QWidget* d) {
                auto* tree = d->findChild<QTreeWidget*>(QStringLiteral("lstHgBond"));
                ASSERT_TRUE(tree);
                // The list is made again after each change: the line found by its code each time.
                const auto line = [tree]() -> QTreeWidgetItem* {
                    // The columns are searched for the code as a whole text, and null is returned
                    // when it is missing; callers check that before using the item.
                    for (int i = 0; i < tree->topLevelItemCount(); ++i)
                        for (int c = 0; c < tree->columnCount(); ++c)
                            if (tree->topLevelItem(i)->text(c) == QStringLiteral("240205"))
                                return tree->topLevelItem(i);
                    return nullptr;
                };
                QTreeWidgetItem* bond = line();
                ASSERT_TRUE(bond);
                tree->scrollToItem(bond);
                QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(bond).center());
                // Both are pointers into the tree, so this holds only if the click picked exactly
                // this item. The change button below works on the picked bond.
                ASSERT_EQ(tree->currentItem(), bond);
                testing_support::WhenModalNamed(QStringLiteral("frmRepoBondModifyDlg"), [&](QWidget* e) {
                    editor = e->windowTitle();
                    QLineEdit* face = journeys::ValueOf(e, "edtFaceBalance");
                    ASSERT_TRUE(face);
                    // The field counts in 万元, so 30 stands for 300,000. Tab leaves the field
                    // before the save button is clicked.
                    journeys::TypeOver(face, QStringLiteral("30"));
                    QTest::keyClick(face, Qt::Key_Tab);
                    QTest::mouseClick(Child<QAbstractButton>(e, "btnOk"), Qt::LeftButton);
                    if (e->isVisible())
                        testing_support::CloseBox(e);
                });
                QTest::mouseClick(Child<QAbstractButton>(d, "btnModify"), Qt::LeftButton);
                // The pointer from before the change must not be used again, as the items were
                // made anew; the line is looked up a second time by its code.
                bond = line();
                ASSERT_TRUE(bond);
                QStringList texts;
                for (int c = 0; c < tree->columnCount(); ++c)
                    texts << bond->text(c);
                // The texts are joined with bars so that one column can be matched as a whole:
                // "|30|" is found in "240205|30|x" but not in "240205|300|x".
                changedLine = texts.join(QLatin1Char('|'));
                QTest::mouseClick(Child<QAbstractButton>(d, "btnDeal"), Qt::LeftButton);
                relocked = !d->isVisible();
                if (d->isVisible())
                    testing_support::CloseBox(d);
            });
            testing_support::ClickQueued(Child<QPushButton>(w, "kwbtbtnChangeBond"));
            EXPECT_TRUE(desk.WaitFor([&] { return relocked && !QApplication::activeModalWidget(); }, kStepMs,
                                     "the bonds locked again"))
                << changedLine.toStdString();
            EXPECT_EQ(editor, QStringLiteral("修改"));
            EXPECT_TRUE(changedLine.contains(QStringLiteral("|30|"))) << changedLine.toStdString();
            EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            const auto one = [&bo](const QString& Sql) { return bo.office().database().scalar(Sql).toString(); };
            // Three one-character fields are read as one string: cancel flag 1, source 2 and
            // status 3 make "123". A deal that is still standing has 0 as its cancel flag, as the
            // reviewed repo further down shows.
            EXPECT_EQ(one(QStringLiteral("select c_cancel_flag || c_source || c_status from tbankrealdeal where vc_deal_no "
                                         "= 'IBJ001'")),
                      QStringLiteral("123"))
                << "booked by hand, then reversed";
            // The settlement rows point to the deal by its serial number held as text, hence the
            // cast. Two rows with status 0 are the first and the maturity leg, both taken back
            // with the deal.
            EXPECT_EQ(one(QStringLiteral("select count(*) from tpendsettle where vc_original_no = (select "
                                         "cast(l_serial_no as text) from tbankrealdeal where vc_deal_no = 'IBJ001') and "
                                         "c_status = '0'")),
                      QStringLiteral("2"))
                << "both legs written and undone";
            EXPECT_EQ(one(QStringLiteral("select c_lock_flag from tinstruction where l_daily_instruction_no = 956003")),
                      QStringLiteral("1"));
            // The rows are sorted in an inner query so that the joined text has a fixed order and
            // can be compared as one string. Only rows with status 1 count; rows of the first lock
            // still in force would show up as further entries.
            EXPECT_EQ(one(QStringLiteral("select group_concat(vc_inter_code || ':' || l_mortagage_amount, ',') from "
                                         "(select * from tentrusthgmortagage where l_daily_instruction_no = 956003 and "
                                         "c_status = '1' order by vc_inter_code)")),
                      QStringLiteral("240001IB:130000,240205IB:83000"))
                << "the second lock replaces the first: 240205 at 30 万元 beside what its deals pledge";
        });
}

// zhangwei's bond buy 956001: a double click opens the bond window "现券买卖" as a dialog on the
// line, with "成交确认"; he closes it with "关闭" and nothing is dealt.
TEST(BankDealJourney, ZhangweiOpensHisBondBuyInTheBondWindow)
{
    journeys::RunJourney(
        DemoOperator("zhangwei"),
        [](Desk& desk) {
            desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("银行间交易"));
            QWidget* w = desk.WaitForWindow(QStringLiteral("银行间交易"), 0);
            ASSERT_TRUE(w);
            ClickTab(Child<QTabWidget>(w, "pgMain"), QStringLiteral("交易确认"));
            QTableView* list = nullptr;
            ASSERT_TRUE(desk.WaitFor(
                [&] {
                    list = w->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
                    return list && journeys::GridShows(list, QStringLiteral("956001"));
                },
                kStepMs, "his lines"));
            ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("956001")));
            // The cell clicked is used as it is, while the repo journeys look for the cell with
            // the line's number. The index is used again before anything changes the list.
            const QModelIndex cell = list->currentIndex();
            bool opened = false;
            QStringList inside;
            testing_support::WhenModalNamed(QStringLiteral("frmFixedTrade"), [&](QWidget* d) {
                opened = true;
                EXPECT_EQ(d->windowTitle(), QStringLiteral("现券买卖"));
                auto* deal = Child<QPushButton>(d, "btnDeal");
                // EXPECT does not stop the handler, so each later use of deal and close tests the
                // pointer again.
                EXPECT_TRUE(deal && deal->isVisible());
                EXPECT_EQ(deal ? deal->text() : QString(), QStringLiteral("成交确认"));
                auto* close = Child<QPushButton>(d, "btnClose");
                // The call returns the texts of boxes that came up during the click. The list is
                // expected to be empty: closing the window without a deal must not ask or report
                // anything.
                inside = testing_support::RefuseBoxesDuring([&] {
                    if (close && close->isVisible())
                        QTest::mouseClick(close, Qt::LeftButton);
                });
                if (d->isVisible())
                    testing_support::CloseBox(d);
            });
            w->window()->activateWindow();
            QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
            EXPECT_TRUE(desk.WaitFor([&] { return opened; }, kStepMs, "the bond window"));
            EXPECT_TRUE(inside.isEmpty()) << inside.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
        },
        [](testing_support::BackOfficeFixture& bo) {
            // What the window shows is not enough proof, so the deal table itself is asked: no row
            // may exist for this line.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select count(*) from tbankrealdeal where l_daily_instruction_no = 956001"))
                          .toInt(),
                      0);
        });
}

// Cash transfers on (60254): zhangwei confirms his financing repo 956003 in "质押式回购"; on
// "指令成交" the deal waits with "生成划款指令" open. While the fund-transfer library refuses every
// command the button shows the refusal and stays open; the rule lifted, it sends both legs.
TEST(BankDealJourney, ZhangweiSendsTheCashTransfersOfHisRepoDeal)
{
    // The nullptr takes the place of the step that prepares the back office, since this journey
    // needs no change there. The last function checks the tables afterwards.
    journeys::RunJourneys(
        {{DemoOperator("zhangwei"),
          [](Desk& desk) {
              // The refusal has to be in force before the deal is made and sent; it is lifted
              // further down by removing the file config/cashwire.ini.
              ASSERT_TRUE(journeys::RefuseCashTransfers(QStringLiteral("BusinFlag=0"), QStringLiteral("划款额度不足")));
              QWidget* w = nullptr;
              QTableView* list = nullptr;
              QModelIndex cell;
              ASSERT_NO_FATAL_FAILURE(PickRepo956003(desk, w, list, cell));
              bool opened = false;
              testing_support::WhenModalNamed(QStringLiteral("frmMortagageRepoTrade"), [&opened](QWidget* d) {
                  opened = true;
                  QLineEdit* no = journeys::ValueOf(d, "edtDealNo");
                  ASSERT_TRUE(no);
                  journeys::TypeOver(no, QStringLiteral("IBJ002"));
                  QTest::keyClick(no, Qt::Key_Tab);
                  // The line's own settlement kept: no question, the confirmation's notice.
                  QStringList inside;
                  // One box is expected here, against two in the journey above, because the
                  // settlement is left as the line has it. Its text is not checked; the deal
                  // appearing on the line is the proof.
                  testing_support::AnswerBoxes(&inside, 1, d);
                  QTest::mouseClick(Child<QAbstractButton>(d, "btnDeal"), Qt::LeftButton);
                  if (d->isVisible())
                      testing_support::CloseBox(d);
              });
              list->scrollTo(cell);
              QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(cell).center());
              EXPECT_TRUE(
                  desk.WaitFor([&] { return opened && !QApplication::activeModalWidget(); }, kStepMs, "the repo confirmed"));

              auto* deals = w->findChild<QTableView*>(QStringLiteral("dbgdOutDeal"));
              ASSERT_TRUE(deals);
              EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(deals, QStringLiteral("IBJ002")); }, kStepMs,
                                       "the deal on 指令成交"));
              ASSERT_TRUE(journeys::ClickRowShowing(deals, QStringLiteral("IBJ002")));
              auto* send = Child<QPushButton>(w, "btnCashTransfer");
              ASSERT_TRUE(send && send->isVisible());
              // The button is waited for, not just looked at: it opens only once the picked deal
              // is known to have legs waiting for their transfer.
              EXPECT_TRUE(desk.WaitFor([&] { return send->isEnabled(); }, kStepMs, "生成划款指令 for the waiting legs"));
              QStringList refused;
              testing_support::AnswerBoxes(&refused, 1);
              testing_support::ClickQueued(send);
              EXPECT_TRUE(desk.WaitFor([&] { return !refused.isEmpty(); }, kStepMs, "the refusals"));
              ASSERT_EQ(refused.size(), 1);
              EXPECT_TRUE(refused.first().contains(QStringLiteral("下达划款指令失败：划款额度不足")))
                  << refused.first().toStdString();
              // A refused command must leave no trace in the journal. This also makes sure that
              // the two entries counted later come from the second attempt alone.
              EXPECT_TRUE(journeys::CashWireJournal().isEmpty());
              // The deal is picked again before the button is looked at, as it works on the picked
              // row. That it is still open shows that the refusal did not mark the legs as sent.
              ASSERT_TRUE(journeys::ClickRowShowing(deals, QStringLiteral("IBJ002")));
              EXPECT_TRUE(desk.WaitFor([&] { return send->isEnabled(); }, kStepMs, "生成划款指令 still open"));
              // remove returns false if there is no such file, so this line also proves that the
              // rule was in place until now.
              ASSERT_TRUE(QFile::remove(ProgramDir() + QStringLiteral("/config/cashwire.ini")));
              QStringList seen;
              testing_support::AnswerBoxes(&seen, 1);
              testing_support::ClickQueued(send);
              EXPECT_TRUE(desk.WaitFor([&] { return !seen.isEmpty(); }, kStepMs, "the transfer's answer"));
              EXPECT_EQ(seen, QStringList{QStringLiteral("生成划款指令成功")});
              // The journal is read once the success message has been seen. Two entries are one
              // for the first leg and one for the maturity leg.
              const QList<QJsonObject> lines = journeys::CashWireJournal();
              EXPECT_EQ(lines.size(), 2) << "one command a leg";
              // Sent, the deal leaves nothing to transfer.
              ASSERT_TRUE(journeys::ClickRowShowing(deals, QStringLiteral("IBJ002")));
              EXPECT_TRUE(desk.WaitFor([&] { return !send->isEnabled(); }, kStepMs, "生成划款指令 closed"));
              EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
          }}},
        nullptr, [](testing_support::BackOfficeFixture& bo) {
            // The cash status of the legs still in force is joined into one text: "2,2" means two
            // legs, both at 2. A leg missing, or one left behind, changes the text.
            EXPECT_EQ(bo.office()
                          .database()
                          .scalar(QStringLiteral("select group_concat(c_cash_status) from tpendsettle where "
                                                 "vc_original_no = (select cast(l_serial_no as text) from tbankrealdeal "
                                                 "where vc_deal_no = 'IBJ002') and c_status = '1'"))
                          .toString(),
                      QStringLiteral("2,2"));
        });
}

// Reviews on for repos (60037 "2"): zhangwei confirms his financing repo 956003, which waits for
// review; on 交易复核 his own record is refused him, and the statement that would pass it is
// refused by the back office; lina reviews it there, "复核通过", and the deal is booked.
TEST(BankDealJourney, LinaReviewsTheRepoZhangweiConfirmed)
{
    // This helper returns a value, so it cannot use ASSERT; it gives back null if the window did
    // not open and leaves the check to its callers.
    const auto openPage = [](Desk& desk, const QString& Page) -> QWidget* {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("银行间交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("银行间交易"), 0);
        if (w)
            ClickTab(Child<QTabWidget>(w, "pgMain"), Page);
        return w;
    };
    // The review page's line grid (the confirmation page has one of the same name).
    const auto reviewGrid = [](QWidget* w, const char* Name) -> QTableView* {
        // The search is limited to the review page. Looking from the window down could find the
        // confirmation page's grid instead, since both carry the same name. Null is returned as
        // long as the page or the grid is missing.
        QWidget* page = w->findChild<QWidget*>(QStringLiteral("tsCheckBondTrade"));
        return page ? page->findChild<QTableView*>(QLatin1String(Name)) : nullptr;
    };
    // It waits for the record and checks that it is marked as waiting, but does not select it;
    // callers click the row themselves where a step needs it picked. Failures are recorded without
    // stopping.
    const auto pickRecord = [](Desk& desk, QTableView* records) {
        EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(records, QStringLiteral("IBR001")); }, kStepMs,
                                 "the record waiting for review"));
        EXPECT_TRUE(journeys::GridShows(records, QStringLiteral("待复核")));
    };
    // The legs run in the order given and belong together: zhangwei enters the record that lina
    // passes. The two functions after them prepare the back office's tables and check them at the
    // end.
    journeys::RunJourneys(
        {journeys::Leg{
             DemoOperator("zhangwei"),
             [&](Desk& desk) {
                 QWidget* w = openPage(desk, QStringLiteral("交易确认"));
                 ASSERT_TRUE(w);
                 QTableView* list = nullptr;
                 ASSERT_TRUE(desk.WaitFor(
                     [&] {
                         list = w->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
                         return list && journeys::GridShows(list, QStringLiteral("956003"));
                     },
                     kStepMs, "his lines"));
                 ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("956003")));
                 QStringList seen;
                 testing_support::WhenModalNamed(QStringLiteral("frmMortagageRepoTrade"), [&seen](QWidget* d) {
                     QLineEdit* no = journeys::ValueOf(d, "edtDealNo");
                     ASSERT_TRUE(no);
                     journeys::TypeOver(no, QStringLiteral("IBR001"));
                     QTest::keyClick(no, Qt::Key_Tab);
                     // The line's own settlement kept: no question, the entry's notice.
                     testing_support::AnswerBoxes(&seen, 1, d);
                     QTest::mouseClick(Child<QAbstractButton>(d, "btnDeal"), Qt::LeftButton);
                     if (d->isVisible())
                         testing_support::CloseBox(d);
                 });
                 w->window()->activateWindow();
                 // The repo window is opened here through the button, where the other journeys use
                 // a double click on the line.
                 testing_support::ClickQueued(Child<QPushButton>(w, "btnRealDeal"));
                 EXPECT_TRUE(desk.WaitFor([&] { return seen.size() == 1; }, kStepMs, "the confirmation"));
                 // The wording tells the two ways apart: with reviews on the entry is reported as
                 // recorded for review, not as a confirmed deal as in the journeys above.
                 EXPECT_EQ(seen.value(0), QStringLiteral("指令录入复核记录成功。"))
                     << seen.join(QLatin1Char('|')).toStdString();
                 // The record shows on the line's 复核信息, read only.
                 ClickTab(Child<QTabWidget>(w, "pgTradeInfo"), QStringLiteral("复核信息"));
                 auto* records = w->findChild<QTableView*>(QStringLiteral("dbgrdhCheckDealInfo"));
                 ASSERT_TRUE(records);
                 pickRecord(desk, records);

                 // 交易复核: his own record is refused him.
                 ClickTab(Child<QTabWidget>(w, "pgMain"), QStringLiteral("交易复核"));
                 QTableView* lines = nullptr;
                 ASSERT_TRUE(desk.WaitFor(
                     [&] {
                         lines = reviewGrid(w, "dbgdInstrInfo");
                         return lines && journeys::GridShows(lines, QStringLiteral("956003"));
                     },
                     kStepMs, "the line under review"));
                 ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("956003")));
                 QTableView* own = reviewGrid(w, "dbgrdhCheckDealInfo");
                 ASSERT_TRUE(own);
                 pickRecord(desk, own);
                 ASSERT_TRUE(journeys::ClickRowShowing(own, QStringLiteral("IBR001")));
                 // The list still holds the notice from the entry. The wait below counts two
                 // texts, so it has to start from empty.
                 seen.clear();
                 testing_support::AnswerBoxes(&seen, 2);
                 testing_support::ClickQueued(w->findChild<QWidget*>(QStringLiteral("tsCheckBondTrade"))
                                                  ->findChild<QPushButton*>(QStringLiteral("kwbtbtnCheck")));
                 EXPECT_TRUE(desk.WaitFor([&] { return seen.size() == 2; }, kStepMs, "the refusal"));
                 // Two boxes from one click: the question whether to review, answered yes, and
                 // then the refusal. Comparing the whole list fixes their order too.
                 EXPECT_EQ(seen, (QStringList{"确定复核成交编号为IBR001的复核记录么？", "不能复核自己录入的指令！"}));
                 // The statement the window does not send is refused by the back office.
                 bool refused = false;
                 try {
                     // The statement tries to pass the record directly as operator 2, who entered
                     // it. It stands in its own block that rolls back and raises the error again,
                     // so a refusal leaves the record waiting for lina.
                     refused = ExecuteSQL(QStringLiteral("begin update tcheckbankrealdeal set c_check_status = '2', "
                                                         "l_check_operator = 2 where vc_deal_no = 'IBR001'; commit; "
                                                         "exception when others then rollback; raise; end;"),
                                          0) != 0;
                 } catch (const std::exception& e) {
                     // A refusal may come back as a non-zero result or as an exception. An
                     // exception counts only with the expected message; one for another reason,
                     // such as a faulty statement, leaves refused false and fails the check.
                     refused = QString::fromUtf8(e.what()).contains(QStringLiteral("不能复核自己录入的指令"));
                 }
                 EXPECT_TRUE(refused);
                 EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
             }},
         journeys::Leg{
             DemoOperator("lina"),
             [&](Desk& desk) {
                 QWidget* w = openPage(desk, QStringLiteral("交易复核"));
                 ASSERT_TRUE(w);
                 QTableView* lines = nullptr;
                 ASSERT_TRUE(desk.WaitFor(
                     [&] {
                         lines = reviewGrid(w, "dbgdInstrInfo");
                         return lines && journeys::GridShows(lines, QStringLiteral("956003"));
                     },
                     kStepMs, "zhangwei's line under review"));
                 ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("956003")));
                 QTableView* records = reviewGrid(w, "dbgrdhCheckDealInfo");
                 ASSERT_TRUE(records);
                 pickRecord(desk, records);
                 // The record's pledged bonds below it.
                 QTableView* pledges = reviewGrid(w, "dbgrdhCheckDealMortagage");
                 ASSERT_TRUE(pledges);
                 EXPECT_TRUE(desk.WaitFor([&] { return journeys::GridShows(pledges, QStringLiteral("240001")); }, kStepMs,
                                          "the pledged bonds"));
                 // 复核 on the record, "是": the repo window in review, "复核通过" books the deal.
                 ASSERT_TRUE(journeys::ClickRowShowing(records, QStringLiteral("IBR001")));
                 QStringList seen, inside;
                 bool reviewed = false;
                 // Two things are arranged before the one click: this handler for the repo window,
                 // and further down the answer to the question that comes before it. Without the
                 // answer the window would not open.
                 testing_support::WhenModalNamed(
                     QStringLiteral("frmMortagageRepoTrade"),
                     [&](QWidget* d) {
                         reviewed = true;
                         QLineEdit* no = journeys::ValueOf(d, "edtDealNo");
                         // The number typed by zhangwei must show up again here, which proves that
                         // lina has his record before her and not a new deal. A missing field
                         // compares as empty text.
                         EXPECT_EQ(no ? no->text() : QString(), QStringLiteral("IBR001"));
                         auto* pledged = Child<QTableView>(d, "dbgdMortagageRepo");
                         EXPECT_TRUE(pledged && journeys::GridShows(pledged, QStringLiteral("240205")));
                         auto* pass = Child<QPushButton>(d, "btnCheckOK");
                         ASSERT_TRUE(pass && pass->isVisible());
                         EXPECT_EQ(pass->text(), QStringLiteral("复核通过"));
                         // The notice of success comes up during this click, and its text is kept
                         // for the checks below. It is expected to be the only box.
                         inside = testing_support::RefuseBoxesDuring([&] { QTest::mouseClick(pass, Qt::LeftButton); });
                         if (d->isVisible())
                             testing_support::CloseBox(d);
                     },
                     kStepMs);
                 testing_support::AnswerBoxes(&seen, 1);
                 testing_support::ClickQueued(w->findChild<QWidget*>(QStringLiteral("tsCheckBondTrade"))
                                                  ->findChild<QPushButton*>(QStringLiteral("kwbtbtnCheck")));
                 EXPECT_TRUE(desk.WaitFor([&] { return reviewed; }, kStepMs, "the review dialog"));
                 EXPECT_EQ(seen, QStringList{"确定复核成交编号为IBR001的复核记录么？"});
                 EXPECT_EQ(inside.size(), 1) << inside.join(QLatin1Char('/')).toStdString();
                 // section cuts the text at the first line break, so only the opening line is
                 // compared; the notice may carry more lines after it.
                 EXPECT_EQ(inside.value(0).section(QLatin1Char('\n'), 0, 0), QStringLiteral("指令成交确认操作成功。"));
                 // Passed: the record leaves the list of those waiting.
                 EXPECT_TRUE(desk.WaitFor(
                     [&] {
                         // The grid is fetched again on each try, and a missing grid does not
                         // count as a passed record: both the grid and the absence of the number
                         // are needed.
                         QTableView* r = reviewGrid(w, "dbgrdhCheckDealInfo");
                         return r && !journeys::GridShows(r, QStringLiteral("IBR001"));
                     },
                     kStepMs, "the record passed"));
                 EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
             }}},
        [](testing_support::BackOfficeFixture& bo) {
            // The setting has to be in place before zhangwei confirms, as it decides whether his
            // entry is booked at once or waits for review.
            bo.office().database().exec(QStringLiteral("update tsysparameter set vc_value = '2' where l_serial_no = 60037"));
            // zhangwei may open the review page too, to be refused his own record there.
            bo.office().database().exec(QStringLiteral(
                "update topmenurights set vc_menu_rights = '45' where l_operator_no = 2 and vc_menu_no = '5910'"));
            // lina reviews for zhangwei's combination, and may trade its repos: the repo window
            // shows her the fund and the unit.
            bo.office().database().exec(QStringLiteral(
                "insert or replace into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, "
                "vc_rights) values (3, '3', 1, 12, 121, '12'), (3, '1', 1, 0, 0, '12'), (3, '2', 1, 12, 0, '12')"));
            bo.office().database().exec(
                QStringLiteral("update toperator set vc_stock_types = '0,1,2,3' where l_operator_no = 3"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            const auto one = [&bo](const QString& Sql) { return bo.office().database().scalar(Sql).toString(); };
            // Status, entering operator and reviewing operator in one text: "2/2/3" reads as
            // passed, entered by operator 2 and reviewed by operator 3. The last two must differ,
            // which is the point of the journey.
            EXPECT_EQ(one(QStringLiteral("select c_check_status || '/' || l_input_operator || '/' || l_check_operator from "
                                         "tcheckbankrealdeal where vc_deal_no = 'IBR001'")),
                      QStringLiteral("2/2/3"));
            // Cancel flag 0 and status 3 give "03"; the amount is in yuan, so the 100 万元 of the
            // window come out as 1000000.
            EXPECT_EQ(one(QStringLiteral("select c_cancel_flag || c_status || '/' || cast(en_balance as integer) from "
                                         "tbankrealdeal where vc_deal_no = 'IBR001'")),
                      QStringLiteral("03/1000000"))
                << "booked once the review passed";
            EXPECT_EQ(one(QStringLiteral("select count(*) from tcheckdealhgmortagage where vc_deal_no = 'IBR001'")),
                      QStringLiteral("2"));
        });
}

// Credit lending with reviews (60037 names "Z"): on 信用拆借确认 zhangwei opens "确认信用拆借" on
// his borrowing 958101 from 南湖农村商业银行, picks his fund's limit in the limit frame, types
// 6,000 万元 (above its 0.5 亿元: asked, answered no), then 4,000 万元 and confirms it for review;
// lina passes it on 信用拆借复核 and the deal is booked as credit lending.
TEST(BankDealJourney, ZhangweiBorrowsWithinTheLimitLinaReviews)
{
    const auto openPage = [](Desk& desk, const QString& Page) -> QWidget* {
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("银行间交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("银行间交易"), 0);
        if (w)
            ClickTab(Child<QTabWidget>(w, "pgMain"), Page);
        return w;
    };
    // The page is a parameter here because this journey works on two pages, one for confirming and
    // one for reviewing, whose grids carry the same names. Null comes back while either is
    // missing.
    const auto pageGrid = [](QWidget* w, const char* Page, const char* Name) -> QTableView* {
        QWidget* page = w->findChild<QWidget*>(QLatin1String(Page));
        return page ? page->findChild<QTableView*>(QLatin1String(Name)) : nullptr;
    };
    journeys::RunJourneys(
        {journeys::Leg{DemoOperator("zhangwei"),
                       [&](Desk& desk) {
                           QWidget* w = openPage(desk, QStringLiteral("信用拆借确认"));
                           ASSERT_TRUE(w);
                           QTableView* list = nullptr;
                           ASSERT_TRUE(desk.WaitFor(
                               [&] {
                                   list = pageGrid(w, "tsCreditLending", "dbgdInstrInfo");
                                   return list && journeys::GridShows(list, QStringLiteral("958101"));
                               },
                               kStepMs, "his credit-lending line"));
                           // Checked after the lending line has been seen, so the absence means
                           // that repos are kept off this page and not that the list is still
                           // empty.
                           EXPECT_FALSE(journeys::GridShows(list, QStringLiteral("956003"))) << "a repo";
                           ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("958101")));
                           QStringList over, seen;
                           bool opened = false;
                           testing_support::WhenModalNamed(QStringLiteral("frmCreditDealOp"), [&](QWidget* d) {
                               opened = true;
                               EXPECT_EQ(d->windowTitle(), QStringLiteral("确认信用拆借"));
                               EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("edtOuterAppraise"))->text(),
                                         QStringLiteral("AAA"));
                               auto* quotas = d->findChild<QTableView*>(QStringLiteral("dbgrBankQuota"));
                               ASSERT_TRUE(quotas);
                               EXPECT_TRUE(journeys::GridShows(quotas, QStringLiteral("全公司")));
                               // The fund's own limit: 0.5 亿元 to borrow.
                               ASSERT_TRUE(journeys::ClickRowShowing(quotas, QStringLiteral("0.5000")));
                               auto* no = d->findChild<QLineEdit*>(QStringLiteral("edtCreditDealNo"));
                               auto* amount = d->findChild<QLineEdit*>(QStringLiteral("edtCreditTradeBalance"));
                               ASSERT_TRUE(no && amount);
                               // The field opens with the line's whole 10,000 万元. That is above
                               // the fund's limit, so the amount has to be changed before the deal
                               // fits.
                               EXPECT_EQ(amount->text(), QStringLiteral("10,000.0000"));
                               // The dealer's keys go to the dialog once it is the active window.
                               d->activateWindow();
                               // The key steps below depend on which field has the focus, and that
                               // is settled only in an active window. The test stops here if the
                               // dialog does not become active.
                               ASSERT_TRUE(QTest::qWaitForWindowActive(d));
                               journeys::TypeAndTab(no, QStringLiteral("CJR001"));
                               // Above the fund's limit: asked on leaving the field, "否" keeps it there.
                               over = testing_support::RefuseBoxesDuring(
                                   [&] { journeys::TypeAndTab(amount, QStringLiteral("6000")); });
                               // Back in the dialog the refused field holds the focus.
                               d->activateWindow();
                               ASSERT_TRUE(QTest::qWaitFor([d] { return d->isActiveWindow(); }, kStepMs));
                               EXPECT_TRUE(desk.WaitFor([&] { return amount->hasFocus(); }, kStepMs, "kept in the field"));
                               // The refused 6000 is still in the field; selecting it makes the
                               // new digits replace it, where they would otherwise be added to it.
                               amount->selectAll();
                               QTest::keyClicks(amount, QStringLiteral("4000"));
                               QTest::keyClick(amount, Qt::Key_Tab);
                               // Focus moving on is the sign that the amount was accepted: with
                               // 6,000 the field kept it, with 4,000 against a limit of 5,000 Tab
                               // gets through.
                               EXPECT_TRUE(desk.WaitFor([&] { return !amount->hasFocus(); }, kStepMs, "within the limit"));
                               EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("edtCreditTradeBalance"))->text(),
                                         QStringLiteral("4,000"));
                               testing_support::AnswerBoxes(&seen, 1);
                               QTest::mouseClick(Child<QAbstractButton>(d, "btnDeal"), Qt::LeftButton);
                           });
                           w->window()->activateWindow();
                           // The button is looked up under its own page, since the confirmation
                           // page for repos is worked with a button of the same name.
                           testing_support::ClickQueued(w->findChild<QWidget*>(QStringLiteral("tsCreditLending"))
                                                            ->findChild<QPushButton*>(QStringLiteral("btnRealDeal")));
                           EXPECT_TRUE(desk.WaitFor([&] { return !seen.isEmpty(); }, kStepMs, "the confirmation"));
                           EXPECT_TRUE(opened);
                           // The message gives both sums in 万元: the 0.5000 亿元 picked in the limit
                           // list are 5,000 万元, and 6,000 is more than that. Comparing the whole
                           // list also proves that the question came once.
                           EXPECT_EQ(over,
                                     QStringList{"拆借金额(6,000万元)超过了交易对手的授信额度(5,000万元)，是否继续？"});
                           EXPECT_EQ(seen, QStringList{"确认成功（未复核）！"});
                           EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
                       }},
         journeys::Leg{DemoOperator("lina"),
                       [&](Desk& desk) {
                           QWidget* w = openPage(desk, QStringLiteral("信用拆借复核"));
                           ASSERT_TRUE(w);
                           QTableView* lines = nullptr;
                           ASSERT_TRUE(desk.WaitFor(
                               [&] {
                                   lines = pageGrid(w, "tsCheckCreditLending", "dbgdInstrInfo");
                                   return lines && journeys::GridShows(lines, QStringLiteral("958101"));
                               },
                               kStepMs, "zhangwei's line under review"));
                           ASSERT_TRUE(journeys::ClickRowShowing(lines, QStringLiteral("958101")));
                           QTableView* records = pageGrid(w, "tsCheckCreditLending", "dbgrdhCheckDealInfo");
                           ASSERT_TRUE(records);
                           ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(records, QStringLiteral("CJR001")); },
                                                    kStepMs, "the record waiting for review"));
                           ASSERT_TRUE(journeys::ClickRowShowing(records, QStringLiteral("CJR001")));
                           QStringList seen, inside;
                           bool reviewed = false;
                           testing_support::WhenModalNamed(
                               QStringLiteral("frmCreditDealOp"),
                               [&](QWidget* d) {
                                   reviewed = true;
                                   // The record opens with what zhangwei entered. The amount is
                                   // now shown with four decimals, "4,000.0000", while right after
                                   // typing it read "4,000"; the two checks compare exact text and
                                   // so differ.
                                   EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("edtCreditDealNo"))->text(),
                                             QStringLiteral("CJR001"));
                                   EXPECT_EQ(d->findChild<QLineEdit*>(QStringLiteral("edtCreditTradeBalance"))->text(),
                                             QStringLiteral("4,000.0000"));
                                   auto* pass = Child<QPushButton>(d, "kwbtbtnCheck");
                                   ASSERT_TRUE(pass && pass->isVisible());
                                   inside = testing_support::RefuseBoxesDuring(
                                       [&] { QTest::mouseClick(pass, Qt::LeftButton); });
                                   if (d->isVisible())
                                       testing_support::CloseBox(d);
                               },
                               kStepMs);
                           testing_support::AnswerBoxes(&seen, 1);
                           testing_support::ClickQueued(w->findChild<QWidget*>(QStringLiteral("tsCheckCreditLending"))
                                                            ->findChild<QPushButton*>(QStringLiteral("kwbtbtnCheck")));
                           EXPECT_TRUE(desk.WaitFor([&] { return reviewed; }, kStepMs, "the review dialog"));
                           EXPECT_EQ(seen, QStringList{"确定复核成交编号为CJR001的复核记录么？"});
                           // Passing a lending record brings up no further box, unlike the repo
                           // review above, which ends with a notice.
                           EXPECT_TRUE(inside.isEmpty()) << inside.join(QLatin1Char('/')).toStdString();
                           EXPECT_TRUE(desk.WaitFor(
                               [&] {
                                   QTableView* r = pageGrid(w, "tsCheckCreditLending", "dbgrdhCheckDealInfo");
                                   return r && !journeys::GridShows(r, QStringLiteral("CJR001"));
                               },
                               kStepMs, "the record passed"));
                           EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
                       }}},
        [](testing_support::BackOfficeFixture& bo) {
            // lina reviews for zhangwei's combination and may trade its lending.
            bo.office().database().exec(QStringLiteral(
                "insert or replace into topfundright (l_operator_no, c_layer, l_fund_id, l_asset_id, l_combi_id, "
                "vc_rights) values (3, '3', 1, 12, 121, '12')"));
            bo.office().database().exec(
                QStringLiteral("update toperator set vc_stock_types = '0,1,2,3' where l_operator_no = 3"));
        },
        [](testing_support::BackOfficeFixture& bo) {
            const auto one = [&bo](const QString& Sql) { return bo.office().database().scalar(Sql).toString(); };
            // The last two fields stand together without a slash: "2/2/3/2Z" is status 2, entered
            // by 2, reviewed by 3, counterparty 2 and business class Z.
            EXPECT_EQ(one(QStringLiteral("select c_check_status || '/' || l_input_operator || '/' || l_check_operator || "
                                         "'/' || l_trade_rival_no || c_busin_class from tcheckbankrealdeal where "
                                         "vc_deal_no = 'CJR001'")),
                      QStringLiteral("2/2/3/2Z"));
            // The deal is looked for among those not cancelled. 4,000 万元 are 40,000,000 yuan, so
            // the text ends in 40000000 and shows that the corrected amount was booked, not the
            // line's 10,000 万元.
            EXPECT_EQ(one(QStringLiteral("select c_busin_class || c_status || '/' || cast(en_balance as integer) from "
                                         "tbankrealdeal where vc_deal_no = 'CJR001' and c_cancel_flag = '0'")),
                      QStringLiteral("Z3/40000000"))
                << "booked once the review passed";
        });
}

// zhangwei's financing repo 956003: its deal on 指令成交, 打印交易单, and "打印预览" shows the
// fund's repo ticket filled through its companion file with the deal, its pledged bonds and the
// counterparty's trader. He prints it to the station's PDF printer, zooms and previews its
// pages, saves it under another name and faxes it through "传真发送" into the fax bridge's
// journal; the next time the number is offered.
TEST(BankDealJourney, ZhangweiPreviewsTheTicketOfHisRepoDeal)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        const QString home = ProgramDir();
        const QString pdf = home + QStringLiteral("/ticket-print.pdf"), copy = home + QStringLiteral("/ticket-copy.docx");
        // The file is replaced, not extended. The result is true only if it could be opened and
        // took the whole text, so the ASSERTs below catch a settings file that was not written.
        const auto write = [&home](const char* Relative, const QByteArray& Text) {
            QFile f(home + QLatin1Char('/') + QLatin1String(Relative));
            return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(Text) == Text.size();
        };
        // Both settings are written before the desk window is opened, so they are in place when
        // the preview lists its printers and when the fax is sent.
        ASSERT_TRUE(write("config/printer.ini", "[Pdf]\nFile=" + pdf.toUtf8() + "\n"));
        ASSERT_TRUE(write("config/faxclient.ini", "[FaxClient]\nBackend=spool\n[Spool]\nFolder=FaxSpool\nSimulate=0\n"));
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("银行间交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("银行间交易"), 0);
        ASSERT_TRUE(w);
        ClickTab(Child<QTabWidget>(w, "pgMain"), QStringLiteral("交易确认"));
        QTableView* list = nullptr;
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                list = w->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
                return list && journeys::GridShows(list, QStringLiteral("956003"));
            },
            kStepMs, "his lines"));
        ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("956003")));
        auto* deals = w->findChild<QTableView*>(QStringLiteral("dbgdOutDeal"));
        ASSERT_TRUE(deals);
        ASSERT_TRUE(desk.WaitFor([&] { return journeys::GridShows(deals, QStringLiteral("TARN1102")); }, kStepMs,
                                 "the repo's deal"));
        ASSERT_TRUE(journeys::ClickRowShowing(deals, QStringLiteral("TARN1102")));
        QString shown;
        QStringList answers, offered;
        bool closed = false;
        testing_support::WhenModalNamed(
            QStringLiteral("frmPrintView"),
            [&](QWidget* d) {
                EXPECT_EQ(d->windowTitle(), QStringLiteral("打印预览"));
                EXPECT_TRUE(Child<QPushButton>(d, "btnPrint")->isVisible());
                EXPECT_TRUE(Child<QPushButton>(d, "btnSendFax")->isVisible());
                // The ticket's text is copied while the preview is alive, because the checks on it
                // come after the window has closed.
                shown = d->findChild<QTextEdit*>(QStringLiteral("memoView"))->toPlainText();
                desk.Picture("interbank-ticket", d);
                // The PDF printer is the list's last entry.
                auto* printers = Child<QComboBox>(d, "cbbPrinters");
                printers->setFocus();
                QTest::keyClick(printers, Qt::Key_End);
                EXPECT_EQ(printers->currentText(), QFileInfo(pdf).fileName()) << "the file printer by its name";
                // The entry shows the bare file name while its data holds the full path; both are
                // checked, since two files in different folders could show the same name.
                EXPECT_EQ(printers->currentData().toString(), pdf);
                QTest::mouseClick(Child<QPushButton>(d, "btnPrint"), Qt::LeftButton);
                auto* zoom = Child<QComboBox>(d, "cbbSize");
                zoom->setFocus();
                QTest::keyClick(zoom, Qt::Key_Home);
                EXPECT_EQ(zoom->currentText(), QStringLiteral("25%"));
                // The button names the view it would switch to, not the one shown. After the first
                // click it offers 编辑, and after the second it is back at 预览.
                auto* viewEdit = Child<QPushButton>(d, "btnViewEdit");
                QTest::mouseClick(viewEdit, Qt::LeftButton);
                EXPECT_EQ(viewEdit->text(), QStringLiteral("编辑"));
                QTest::mouseClick(viewEdit, Qt::LeftButton);
                EXPECT_EQ(viewEdit->text(), QStringLiteral("预览"));
                testing_support::WhenModalNamed(QStringLiteral("dlgSaveAs"), [&](QWidget* s) {
                    testing_support::ChooseFile(s, copy);
                    QTest::keyClick(s, Qt::Key_Return);
                });
                QTest::mouseClick(Child<QPushButton>(d, "btnSaveAs"), Qt::LeftButton);
                // offered collects the numbers of both rounds in one list. With one empty entry in
                // the first round, and an empty one plus the number in the second, it reads "",
                // "", "021-5", which is what is compared below.
                for (int round = 0; round < 2; ++round) {
                    testing_support::WhenModalNamed(QStringLiteral("frmFaxSend"), [&, round](QWidget* f) {
                        auto* number = Child<QComboBox>(f, "cbbFaxNo");
                        for (int i = 0; i < number->count(); ++i)
                            offered << number->itemText(i);
                        // The second round only looks at the numbers offered and cancels. A second
                        // sending would leave two jobs in the spool folder, where one is expected.
                        if (round == 1) {
                            QTest::mouseClick(Child<QPushButton>(f, "btnCancel"), Qt::LeftButton);
                            return;
                        }
                        number->setFocus();
                        QTest::keyClicks(number, QStringLiteral("021-5"));
                        testing_support::AnswerBoxes(&answers, 1);
                        QTest::mouseClick(Child<QPushButton>(f, "btnOk"), Qt::LeftButton);
                    });
                    QTest::mouseClick(Child<QPushButton>(d, "btnSendFax"), Qt::LeftButton);
                }
                QTest::keyClick(d, Qt::Key_Escape);
                // Set as the last step, so it is true only if the handler got through to its end;
                // an ASSERT failing on the way would leave it false and the wait below would
                // report it.
                closed = true;
            },
            kStepMs);
        w->window()->activateWindow();
        testing_support::ClickQueued(Child<QPushButton>(w, "btnTradePrint"));
        EXPECT_TRUE(
            desk.WaitFor([&] { return closed && !QApplication::activeModalWidget(); }, kStepMs, "the ticket's preview"));
        for (const char* text : {"银行间质押式回购交易单（正回购）", "成交编号：TARN1102", "24附息国债01", "240001.IB",
                                 "七天融资", "陈立  010-66000001", "质押券:240001.IB"})
            EXPECT_TRUE(shown.contains(QString::fromUtf8(text))) << text << "\n" << shown.toStdString();
        // Placeholders in the ticket are written in square brackets, so one bracket left in the
        // text means a field that was not filled in.
        EXPECT_FALSE(shown.contains(QLatin1Char('['))) << "a placeholder left";
        QFile printed(pdf);
        ASSERT_TRUE(printed.open(QIODevice::ReadOnly));
        EXPECT_TRUE(printed.read(5).startsWith("%PDF"));
        EXPECT_TRUE(QFileInfo(copy).size() > 0) << "saved under another name";
        EXPECT_EQ(answers, QStringList{QStringLiteral("传真发送成功")});
        EXPECT_EQ(offered, (QStringList{QString(), QString(), QStringLiteral("021-5")})) << "offered the second time";
        // The folder 2 under UserData is zhangwei's operator number, the same 2 that stands for
        // him in the review records.
        QFile journal(home + QStringLiteral("/UserData/2/Fax/faxlink.xml"));
        ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
        const QByteArray rows = journal.readAll();
        EXPECT_TRUE(rows.contains("021-5")) << "the bridge's journal holds the fax";
        EXPECT_TRUE(rows.contains("TARN1102.pdf"));
        EXPECT_EQ(QDir(home + QStringLiteral("/FaxSpool/jobs")).entryList(QDir::Files).size(), 1);
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
    });
}

// zhangwei selects his bond, pledged-repo and treaty-repo lines, chooses "打印选择的指令" beside
// "打印交易单" and answers the printer's setup: the PDF the station's printer.ini names holds the
// tickets, the pledged and the treaty repo each starting a page of its own. "打印未成交的指令" then
// prints every line not dealt yet.
TEST(BankDealJourney, ZhangweiPrintsTheTradeTicketsOfHisSelectedLines)
{
    journeys::RunJourney(DemoOperator("zhangwei"), [](Desk& desk) {
        const QString pdf = ProgramDir() + QStringLiteral("/tickets.pdf");
        {
            // The inner block ends the life of the file object, which closes the file and writes
            // out what is buffered. The program reads it later, when printing, and must find the
            // full text.
            QFile ini(ProgramDir() + QStringLiteral("/config/printer.ini"));
            ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ini.write(("[Pdf]\nFile=" + pdf + "\n").toUtf8());
        }
        desk.OpenFromSideBar(QStringLiteral("交易管理"), QStringLiteral("银行间交易"));
        QWidget* w = desk.WaitForWindow(QStringLiteral("银行间交易"), 0);
        ASSERT_TRUE(w);
        ClickTab(Child<QTabWidget>(w, "pgMain"), QStringLiteral("交易确认"));
        QTableView* list = nullptr;
        ASSERT_TRUE(desk.WaitFor(
            [&] {
                list = w->findChild<QTableView*>(QStringLiteral("dbgdInstrInfo"));
                return list && journeys::GridShows(list, QStringLiteral("958001")) &&
                       journeys::GridShows(list, QStringLiteral("958002")) &&
                       journeys::GridShows(list, QStringLiteral("958004"));
            },
            kStepMs, "his ticket lines"));
        ASSERT_TRUE(journeys::ClickRowShowing(list, QStringLiteral("958001")));
        // Ctrl+click adds the repo lines to the selection.
        const QAbstractItemModel* m = list->model();
        // Each number is to be clicked once: a second Ctrl+click on the same row would take it out
        // of the selection again. break leaves only the column loop, so r is set to the row count
        // to end the row loop as well.
        for (const char* no : {"958002", "958004"})
            for (int r = 0; r < m->rowCount(); ++r)
                for (int c = 0; c < m->columnCount(); ++c)
                    if (!list->isColumnHidden(c) && m->index(r, c).data().toString() == QLatin1String(no)) {
                        list->scrollTo(m->index(r, c));
                        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                                          list->visualRect(m->index(r, c)).center());
                        r = m->rowCount();
                        break;
                    }
        // selectedRows counts rows that are selected over their full width. It makes sure that the
        // Ctrl+clicks added to the first line and did not replace it.
        ASSERT_GE(list->selectionModel()->selectedRows().size(), 3);
        // The arrow beside 打印交易单 drops its print modes; a mode chosen is kept and prints. The
        // printer's setup is answered and the PDF read back, a text a page.
        auto* mode = Child<QToolButton>(w, "spbPrintMode");
        ASSERT_TRUE(mode && mode->isEnabled());
        auto* modes = w->findChild<QMenu*>(QStringLiteral("pmPrintMode"));
        ASSERT_TRUE(modes);
        // One run of a print mode: Item is the menu action's object name, Text its caption, Kept
        // the value expected to be stored for the operator and MinPages the pages to wait for. It
        // returns the page texts, so it records failures with EXPECT and returns early instead of
        // using ASSERT.
        const auto printBy = [&](const char* Item, const QString& Text, const QString& Kept, int MinPages) {
            // The PDF of the run before is removed first. Otherwise the wait below could be
            // satisfied by the old file before the new one is written.
            QFile::remove(pdf);
            bool answered = false;
            testing_support::WhenModalNamed(
                QStringLiteral("dlgPrintSetup"),
                [&](QWidget* d) {
                    answered = true;
                    static_cast<QDialog*>(d)->accept();
                },
                kStepMs);
            QStringList pages;
            EXPECT_TRUE(desk.WaitFor(
                [&] {
                    // The tries do the work themselves: as long as the menu is not showing, the
                    // window is activated and the arrow clicked again. The check for visibility
                    // keeps a try from clicking on a menu that is already open.
                    w->window()->activateWindow();
                    if (!modes->isVisible())
                        QTest::mouseClick(mode, Qt::LeftButton);
                    return modes->isVisible();
                },
                kStepMs, "the print modes"));
            auto* item = w->findChild<QAction*>(QLatin1String(Item));
            EXPECT_TRUE(item);
            if (!item)
                return pages;
            EXPECT_EQ(item->text(), Text);
            // Menu entries are not widgets and cannot be clicked as such, so the click goes to the
            // menu at the middle of the entry's area. This needs the menu to be showing, which the
            // wait above ensures.
            const QPoint at = modes->actionGeometry(item).center();
            // The click is posted to the event loop and not made here, so that it arrives while
            // the menu or the setup dialog is running its own loop. The position is copied, as it
            // is used after this line.
            QTimer::singleShot(0, modes, [modes, at] { QTest::mouseClick(modes, Qt::LeftButton, {}, at); });
            EXPECT_TRUE(desk.WaitFor(
                [&] {
                    QFile f(pdf);
                    // The file is read again on each try, and not before the setup has been
                    // answered. A PDF that is only partly written yields too few pages and is
                    // simply tried again.
                    pages = answered && f.open(QIODevice::ReadOnly) ? PdfPageTexts(f.readAll()) : QStringList();
                    return pages.size() >= MinPages;
                },
                kStepMs, "the tickets' PDF"));
            EXPECT_TRUE(item->isChecked());
            QString kept;
            // The chosen mode is read back from the operator's stored parameters, not from the
            // menu, so the check covers what the next session will find.
            GetOperatorParam(QStringLiteral("OutMarket"), QStringLiteral("FixPrintType"), QString(), kept);
            EXPECT_EQ(kept, Kept) << "the mode is kept for the next time";
            for (const QString& page : pages) {
                EXPECT_TRUE(page.contains(QStringLiteral("银行间交易单"))) << page.toStdString();
                EXPECT_TRUE(page.contains(QStringLiteral("第"))) << "each page's footer";
            }
            return pages;
        };
        const QStringList pages = printBy("SelectPrintMode", QStringLiteral("打印选择的指令(&S)"), QStringLiteral("2"), 3);
        // printBy waits for at least three pages; here the number must be exact, one for each kind
        // of line selected. It is an ASSERT because the next lines index pages 0 to 2.
        ASSERT_EQ(pages.size(), 3) << pages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(pages[0].contains(QStringLiteral("债券买卖交易单"))) << pages[0].toStdString();
        EXPECT_TRUE(pages[0].contains(QStringLiteral("24附息国债01")));
        EXPECT_TRUE(pages[1].contains(QStringLiteral("质押式回购交易单"))) << pages[1].toStdString();
        EXPECT_TRUE(pages[1].contains(QStringLiteral("抵押券")));
        EXPECT_TRUE(pages[2].contains(QStringLiteral("协议回购交易单"))) << pages[2].toStdString();
        EXPECT_TRUE(pages[2].contains(QStringLiteral("正回购")));
        // Every line not dealt yet, his bond buy 956001 that he did not select among them.
        const QString all =
            printBy("AllPrintMode", QStringLiteral("打印未成交的指令(&A)"), QStringLiteral("1"), 3).join(QLatin1Char('\n'));
        // The texts of the pages are joined, since it does not matter on which page a line was
        // printed. 956001 was not selected, so its presence shows that this mode does not go by
        // the selection.
        for (const char* no : {"956001", "958001", "958002"})
            EXPECT_TRUE(all.contains(QStringLiteral("指令序号:") + QLatin1String(no))) << no << all.toStdString();
        EXPECT_TRUE(desk.CloseWithTab(QStringLiteral("银行间交易")));
    });
}

}  // namespace
