/*
 * Builds, clears, saves and restores a tree of nested regions below plRootArea, with module
 * windows docked in its leaves. SplitArea divides a region into a fixed part, a line and a
 * remainder, while AppendArea stacks further regions in a row or column. LayoutToText walks that
 * tree into a text, and ReadRegion with ReadSubRegion parses the text back through the same two
 * building methods, moving one shared Position forward as they go. Leaves are filled by
 * CreateSubArea, which finds or creates a window and hands it to DockModuleInto. Clearing must
 * take the module windows out of the regions before the regions are deleted, since the module
 * items own those windows.
 */
#include "bank/frame/ubasesplitform.h"

#include "bank/frame/toolbar.h"
#include "bank/frame/ubaseform.h"
#include "bank/frame/ubaseframe.h"
#include "bank/frame/udatamd.h"
#include "bank/frame/ukwclasses.h"
#include "bank/frame/ukwtabsheet.h"
#include "bank/frame/usplitline.h"
#include "bank/frame/utoolbarstyle.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QMenu>
#include <QTime>

namespace bank {
namespace {

// These numbers are the A field of the layout text, so they must stay the inverse of
// AlignmentOfNumber or saved layouts stop loading. Alignments other than the four sides become 0.
int AlignmentNumber(TAlign a)
{
    switch (a) {
    case TAlign::alTop:
        return 1;
    case TAlign::alBottom:
        return 2;
    case TAlign::alLeft:
        return 3;
    case TAlign::alRight:
        return 4;
    default:
        return 0;
    }
}

// A field that is missing or not a number reaches this as 0 and becomes alNone, which ReadRegion
// refuses as malformed.
TAlign AlignmentOfNumber(int n)
{
    switch (n) {
    case 1:
        return TAlign::alTop;
    case 2:
        return TAlign::alBottom;
    case 3:
        return TAlign::alLeft;
    case 4:
        return TAlign::alRight;
    default:
        return TAlign::alNone;
    }
}

// True when the alignment stacks regions one above the other, so that the size that counts is a
// height; otherwise callers use the width.
bool Vertical(TAlign a)
{
    return a == TAlign::alTop || a == TAlign::alBottom;
}

// One character of the T field: 0 for a region not in expand mode, 1 for one in expand mode that
// can expand, 2 for one in expand mode that cannot. A null Region also gives 0, which LayoutToText
// relies on when a half of a split is absent.
QChar TitleMode(const QWidget* Region)
{
    auto* p = qobject_cast<const TSplitPanel*>(Region);
    if (!p || !p->ExpanMode())
        return QLatin1Char('0');
    return p->CanExpand ? QLatin1Char('1') : QLatin1Char('2');
}

// Reverses TitleMode for the character at Index. When Codes is too short the region keeps its
// present state; a character other than 1 or 2 switches expand mode off.
void ApplyExpandCode(TSplitPanel* Region, const QString& Codes, int Index)
{
    if (!Region || Index >= Codes.size())
        return;
    const QChar c = Codes.at(Index);
    Region->SetExpanMode(c == QLatin1Char('1') || c == QLatin1Char('2'));
    Region->CanExpand = c == QLatin1Char('1');
}

// A flag of the text counts as set unless it is blank or "0".
bool FlagSet(const QString& Codes, int Index)
{
    // A flag string shorter than the number of regions leaves the remaining flags unset instead of
    // failing.
    if (Index >= Codes.size())
        return false;
    const QChar c = Codes.at(Index);
    return !c.isSpace() && c != QLatin1Char('0');
}

// Looks at direct children only, so a line inside a nested region does not make the outer one
// count as split. Null means there is no line.
TSplitLine* FirstSplitLine(const QWidget* Region)
{
    for (QWidget* w : ChildControls(Region))
        if (auto* l = qobject_cast<TSplitLine*>(w))
            return l;
    return nullptr;
}

// Quotes at most 100 characters from Position, so the message shows where reading stopped. A
// Position at or past the end simply adds nothing.
KwError BadData(const QString& Text, int Position)
{
    return KwError(QStringLiteral("数据异常：") + Text.mid(Position, 100));
}

QString TimeLine()
{
    return QTime::currentTime().toString(QStringLiteral("hh-mm-ss:zzz"));
}

// Sizes out of all reason are held to what a widget can be.
int SaneSize(int Size)
{
    return std::clamp(Size, 0, 100000);
}

}  // namespace

TfrmBaseSplitForm::TfrmBaseSplitForm(QWidget* Owner) : TKwForm(Owner)
{
    setupUi();
}

TfrmBaseSplitForm::~TfrmBaseSplitForm()
{
    // The module windows may sit in regions; they go first, with the items that own them.
    moduleList_.reset();
}

// The menus are created before the root region because the region is given a pointer to
// SplitPopupMenu, and setupMenus runs last, when the menus, toolbar and root all exist.
void TfrmBaseSplitForm::setupUi()
{
    RegisterTabSheetClass();
    setObjectName(QStringLiteral("frmBaseSplitForm"));
    SetCaption(QStringLiteral("可自行分割基类窗口"));
    SplitPopupMenu = new QMenu(this);
    SplitPopupMenu->setObjectName(QStringLiteral("SplitPopupMenu"));
    SplitSetupMenu = new QMenu(this);
    SplitSetupMenu->setObjectName(QStringLiteral("SplitSetupMenu"));
    popLayoutSetup = new QMenu(this);
    popLayoutSetup->setObjectName(QStringLiteral("popLayoutSetup"));
    tlTradeTool = new TToolBar(Client());
    tlTradeTool->setObjectName(QStringLiteral("tlTradeTool"));
    auto* first = new TToolButton;
    first->setObjectName(QStringLiteral("ToolButton1"));
    tlTradeTool->InsertButton(first, 0);
    toolbarStyle_ = std::make_unique<TToolbarStyle>();
    toolbarStyle_->BindToolBar(tlTradeTool, false);
    toolbarStyle_->HostPanel()->hide();
    layoutToolbarStyle_ = new TToolbarStyle(this);
    plRootArea = new TSplitPanel(Client());
    plRootArea->setObjectName(QStringLiteral("plRootArea"));
    plRootArea->pSplitPopMenu = SplitPopupMenu;
    // The root gets the same two handlers that NewRegion installs, but not kSplitTag: it belongs
    // to the form and is emptied by a clear, not deleted.
    plRootArea->OnContextPopup = [this](TSplitPanel* r, const QPoint& at) { RememberPopupArea(r, at); };
    plRootArea->OnCreateSplitEvent = [this](TSplitPanel* r, bool h, int at) { CreateSplitEvent(r, h, at); };
    plRootArea->SetisDesignMode(true);
    plRootArea->SetAlign(TAlign::alClient);
    AddControlEvent(plRootArea);
    setupMenus();
    resize(800, 600);
}

// Creates the list on first use, so callers never get null. Each call also sets moduleListRead_,
// including the internal ones from FindModuleItem and RemoveAllFun.
TListModule* TfrmBaseSplitForm::ModuleList()
{
    moduleListRead_ = true;
    if (!moduleList_)
        moduleList_ = std::make_unique<TListModule>();
    return moduleList_.get();
}

// Stores the mode first because ApplyDesignMode reads designMode_ while it walks the tree from the
// root.
void TfrmBaseSplitForm::SetisDesignMode(bool Value)
{
    designMode_ = Value;
    ApplyDesignMode(plRootArea);
}

void TfrmBaseSplitForm::showEvent(QShowEvent* event)
{
    TKwForm::showEvent(event);
    FormShow();
}

// Empty hook for descendants. It is called after the base class has handled the show event, and
// can run more than once because Qt sends that event whenever the window is shown again.
void TfrmBaseSplitForm::FormShow() { }

// Common construction for split and appended regions. DockSite decides whether the region accepts
// drops: SplitArea passes true, AppendArea false. The region starts in design mode whatever
// designMode_ holds, until ApplyDesignMode next visits it.
TSplitPanel* TfrmBaseSplitForm::NewRegion(QWidget* Container, bool DockSite)
{
    auto* r = new TSplitPanel(Container);
    r->setObjectName(QStringLiteral("SplitPanel"));
    r->pSplitPopMenu = SplitPopupMenu;
    r->OnContextPopup = [this](TSplitPanel* p, const QPoint& at) { RememberPopupArea(p, at); };
    r->OnCreateSplitEvent = [this](TSplitPanel* p, bool h, int at) { CreateSplitEvent(p, h, at); };
    // The tag marks controls made by splitting. FreeAllSplitArea deletes only tagged children, so
    // an untagged region would survive a clear.
    SetTag(r, kSplitTag);
    r->setAcceptDrops(DockSite);
    r->SetisDesignMode(true);
    r->show();
    return r;
}

// The line is tagged like a region, because both LayoutToText and FreeAllSplitArea recognise a
// split by a tagged line. Its size is left to SetSplitLineSize, which needs the alignment to be
// set first.
TSplitLine* TfrmBaseSplitForm::NewLine(QWidget* Container)
{
    auto* line = new TSplitLine(Container);
    line->setObjectName(QStringLiteral("SplitLine"));
    line->PopupMenu = SplitSetupMenu;
    // The menu is prepared for this line before the handler answers with the design mode, read at
    // the time of the click and not when the line was made.
    line->OnContextPopup = [this](TSplitLine* l) {
        SplitSetupMenuPopup(l);
        return designMode_;
    };
    SetTag(line, kSplitTag);
    return line;
}

// Container must not be null. On failure the output pointers are left untouched, so callers that
// test them have to initialise them to null, as ReadRegion does.
bool TfrmBaseSplitForm::SplitArea(QWidget* Container, int Size, TAlign Alignment, TSplitPanel** FixedPanel,
                                  TSplitPanel** ClientPanel, TSplitLine** Line)
{
    auto* region = qobject_cast<TSplitPanel*>(Container);
    // This happens before the size checks, so a refused split has still set the area type to
    // ATSplit and switched expand mode off.
    if (region) {
        region->SetAreaType(TAreaType::ATSplit);
        region->SetExpanMode(false);
    }
    // Only the dimension being divided is checked: a container 25 high is refused for a top or
    // bottom split, one 26 high is accepted, and its width does not matter here.
    if (Vertical(Alignment) && Container->height() <= 25) {
        WriteDebugLog(QStringLiteral("[新版交易]分隔区域高度") + QString::number(Container->height()) +
                      QStringLiteral(",分隔大小") + QString::number(Size));
        ShowInfoBox(QStringLiteral("当前待分隔区域的高度太小！请调整后继续！"), QStringLiteral("注意"));
        return false;
    }
    if (!Vertical(Alignment) && Container->width() <= 25) {
        WriteDebugLog(QStringLiteral("[新版交易]分隔区域宽度") + QString::number(Container->width()) +
                      QStringLiteral(",分隔大小") + QString::number(Size));
        ShowInfoBox(QStringLiteral("当前待分隔区域的宽度太小！请调整后继续！"), QStringLiteral("注意"));
        return false;
    }
    Size = SaneSize(Size);
    TSplitPanel* fixed = NewRegion(Container, true);
    if (Vertical(Alignment))
        fixed->resize(Container->width(), Size);
    else
        fixed->resize(Size, Container->height());
    fixed->SetAlign(Alignment);
    TSplitLine* line = NewLine(Container);
    const bool nearSide = Alignment == TAlign::alTop || Alignment == TAlign::alLeft;
    // The line gets a starting position before its alignment: 10 past the fixed size on the top or
    // left side, so 110 for a Size of 100, and 1 for the bottom or right side.
    if (Vertical(Alignment))
        line->move(0, nearSide ? Size + 10 : 1);
    else
        line->move(nearSide ? Size + 10 : 1, 0);
    line->SetAlign(Alignment);
    SetSplitLineSize(line);
    TSplitPanel* client = NewRegion(Container, true);
    client->SetAlign(TAlign::alClient);
    // A split container no longer takes the region hint and menu itself; the new regions inside it
    // do the work from here on.
    if (region)
        ClearControlEvent(region);
    RealignControls(Container);
    if (FixedPanel)
        *FixedPanel = fixed;
    if (ClientPanel)
        *ClientPanel = client;
    if (Line)
        *Line = line;
    return true;
}

// Adds one region and its line behind those already in Container. Any Alignment other than alTop
// is treated as alLeft, and the result is never null.
TSplitPanel* TfrmBaseSplitForm::AppendArea(QWidget* Container, int Size, TAlign Alignment)
{
    auto* region = qobject_cast<TSplitPanel*>(Container);
    if (region)
        region->SetExpanMode(false);
    // A missing or unreadable size from a layout text arrives as 0 and becomes 100 here, so the
    // region does not start with no extent.
    if (Size < 1)
        Size = 100;
    Size = SaneSize(Size);
    const bool down = Alignment == TAlign::alTop;
    TSplitPanel* area = NewRegion(Container, false);
    if (down) {
        area->resize(Container->width(), Size);
        // The far coordinate places the new region behind its predecessors, and its line at 100001
        // comes just after it. Both are set before the alignment.
        area->move(0, 100000);
    } else {
        area->resize(Size, Container->height());
        area->move(100000, 0);
    }
    area->SetAlign(down ? TAlign::alTop : TAlign::alLeft);
    TSplitLine* line = NewLine(Container);
    // An appended region keeps a pointer to its own line, through which LayoutToText and
    // ReadRegion reach the lock and quick-hide flags.
    area->mySplit = line;
    line->move(down ? 0 : 100001, down ? 100001 : 0);
    line->SetAlign(down ? TAlign::alTop : TAlign::alLeft);
    SetSplitLineSize(line);
    // The area type is what makes LayoutToText write the container as a list of regions and not as
    // a two-part split.
    if (region)
        region->SetAreaType(down ? TAreaType::ATTop : TAreaType::ATLeft);
    RealignControls(Container);
    return area;
}

void TfrmBaseSplitForm::SetSplitLineSize(TSplitLine* Line)
{
    const int thickness = Line->IsCanQuickHide ? 5 : 3;
    if (Vertical(Line->Align()))
        Line->resize(Line->width(), thickness);
    else
        Line->resize(thickness, Line->height());
    Line->hide();
}

// Recurses through direct child regions, so it reaches the whole tree from the root. Outside
// design mode the regions get a null menu.
void TfrmBaseSplitForm::ApplyDesignMode(TSplitPanel* Region)
{
    Region->SetisDesignMode(designMode_);
    Region->SetPopupMenu(designMode_ ? SplitPopupMenu : nullptr);
    for (QWidget* w : ChildControls(Region))
        if (auto* r = qobject_cast<TSplitPanel*>(w))
            ApplyDesignMode(r);
}

void TfrmBaseSplitForm::AddControlEvent(TSplitPanel* Region)
{
    Region->setToolTip(TSplitPanel::DesignHint());
    Region->SetPopupMenu(SplitPopupMenu);
}

void TfrmBaseSplitForm::ClearControlEvent(TSplitPanel* Region)
{
    Region->setToolTip(QString());
    Region->SetPopupMenu(nullptr);
}

// Recursive writer whose output ReadRegion accepts. An empty top split with a fixed part 100 high
// gives "A:1;H:100;M:0;R:2;C:0;Q:0;L:0;T:00@F1=NULL;F2=NULL;" when no flag is set. Field names and
// the F1, F2 order must stay in step with the reader.
QString TfrmBaseSplitForm::LayoutToText(QWidget* Region) const
{
    const QList<QWidget*> kids = ChildControls(Region);
    if (kids.isEmpty())
        return QStringLiteral("NULL;");
    auto* area = qobject_cast<TSplitPanel*>(Region);
    // The list form needs more than one child because an appended region comes with its line. A
    // region holding a single window falls through to the leaf cases below.
    if (area && area->AreaType() != TAreaType::ATSplit && kids.size() > 1) {
        const bool down = area->AreaType() == TAreaType::ATTop;
        QStringList sizes;
        QString titles, quick, locks, body;
        int n = 0;
        for (QWidget* w : kids) {
            auto* r = qobject_cast<TSplitPanel*>(w);
            if (!r)
                continue;
            ++n;
            // List sizes go into the H field for columns as well as rows, and the reader takes
            // them from H in both cases. Two columns 120 and 80 wide start with "A:3;H:120,80".
            sizes << QString::number(down ? r->height() : r->width());
            titles += TitleMode(r);
            quick += r->mySplit && r->mySplit->IsCanQuickHide ? QLatin1Char('1') : QLatin1Char('0');
            locks += r->mySplit && r->mySplit->IsLock() ? QLatin1Char('1') : QLatin1Char('0');
            body += QLatin1Char('F') + QString::number(n) + QLatin1Char('=') + LayoutToText(r);
        }
        return QStringLiteral("A:") + (down ? QLatin1Char('1') : QLatin1Char('3')) + QStringLiteral(";H:") +
               sizes.join(QLatin1Char(',')) + QStringLiteral(";M:0;R:") + QString::number(n) + QStringLiteral(";C:1;T:") +
               titles + QStringLiteral(";Q:") + quick + QStringLiteral(";L:") + locks + QLatin1Char('@') + body;
    }
    TSplitLine* line = FirstSplitLine(Region);
    if (line && TagOf(line) == kSplitTag) {
        const TAlign a = line->Align();
        QWidget *fixed = nullptr, *client = nullptr;
        for (QWidget* w : kids) {
            if (!qobject_cast<TSplitPanel*>(w))
                continue;
            // The fixed half is the region aligned like the line, and the other half is the one
            // aligned to the client area.
            if (!fixed && AlignOf(w) == a)
                fixed = w;
            else if (!client && AlignOf(w) == TAlign::alClient)
                client = w;
        }
        // An absent half is still written, as size 0 or "NULL;", because the reader expects both
        // F1 and F2 for a split.
        const int size = fixed ? (Vertical(a) ? fixed->height() : fixed->width()) : 0;
        return QStringLiteral("A:") + QString::number(AlignmentNumber(a)) + QLatin1Char(';') +
               (Vertical(a) ? QStringLiteral("H:") : QStringLiteral("W:")) + QString::number(size) +
               QStringLiteral(";M:0;R:2;C:0;Q:") + (line->IsCanQuickHide ? QLatin1Char('1') : QLatin1Char('0')) +
               QStringLiteral(";L:") + (line->IsLock() ? QLatin1Char('1') : QLatin1Char('0')) + QStringLiteral(";T:") +
               TitleMode(fixed) + TitleMode(client) + QStringLiteral("@F1=") +
               (fixed ? LayoutToText(fixed) : QStringLiteral("NULL;")) + QStringLiteral("F2=") +
               (client ? LayoutToText(client) : QStringLiteral("NULL;"));
    }
    QWidget* first = kids.first();
    if (auto* form = qobject_cast<TfrmBaseForm*>(first))
        return form->ModuleClassName + QLatin1Char(';');
    // A tab sheet lists its module forms in button order, then the active tab: two forms with the
    // second one active give "TKwTabSheet;{First;Second;_AT:1;}". Buttons without a linked
    // TfrmBaseForm are left out.
    if (auto* sheet = qobject_cast<TKwTabSheet*>(first)) {
        QString text = QStringLiteral("TKwTabSheet;{");
        for (TToolButton* b : sheet->ToolBar()->Buttons())
            if (auto* form = qobject_cast<TfrmBaseForm*>(b->LinkedForm.data()))
                text += form->ModuleClassName + QLatin1Char(';');
        return text + QStringLiteral("_AT:") + QString::number(sheet->ActiveIndex()) + QStringLiteral(";}");
    }
    return ShortClassName(first) + QLatin1Char(';');
}

// The old layout is cleared before the text is examined, so a malformed text does not bring it
// back; the caller gets the KwError.
void TfrmBaseSplitForm::LoadLayoutText(const QString& Text)
{
    mnSplitClearClick();
    int position = 0;
    LayoutFromText(plRootArea, Text, position);
}

void TfrmBaseSplitForm::LayoutFromText(QWidget* Container, const QString& Text, int& Position)
{
    ReadRegion(Container, Text, Position, 0);
}

// Container nullptr reads the expression without building it: the record of a split that did
// not fit, whose sub-regions are skipped so the rest of the text still reads in place.
void TfrmBaseSplitForm::ReadRegion(QWidget* Container, const QString& Text, int& Position, int Depth)
{
    // Bounds the recursion, so a deeply nested text ends in an error and not in stack exhaustion.
    // Depth starts at 0, so 32 levels below the root expression are still read.
    if (Depth > kMaxLayoutDepth || Position >= Text.size())
        throw BadData(Text, Position);
    const qsizetype at = Text.indexOf(QLatin1Char('@'), Position);
    // Without any "@" ahead the text holds no split, so it is a single leaf such as "NULL;" or a
    // class name, perhaps followed by a tab-sheet block.
    if (at < 0) {
        const qsizetype semi = Text.indexOf(QLatin1Char(';'), Position);
        if (semi < 0)
            throw BadData(Text, Position);
        const QString expression = Text.mid(Position, semi - Position);
        Position = int(semi) + 1;
        QWidget* window = nullptr;
        if (Container && expression != QLatin1String("NULL"))
            window = CreateSubArea(expression, Container);
        LoadTabSheetModules(window, Text, Position);
        return;
    }
    // The added semicolon closes the last field, so splitting the header ends in an empty piece,
    // where the loop below stops.
    const QString header = Text.mid(Position, at - Position) + QLatin1Char(';');
    Position = int(at) + 1;
    if (!header.startsWith(QLatin1String("A:")))
        throw BadData(Text, Position);
    // headerList_ is a member and nested records overwrite it. The fields needed after recursion
    // are therefore taken from the local values.
    headerList_.clear();
    QHash<QString, QString> values;
    for (const QString& piece : header.split(QLatin1Char(';'))) {
        if (piece.isEmpty())
            break;
        const qsizetype colon = piece.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        headerList_ << piece.left(colon) + QLatin1Char('=') + piece.mid(colon + 1);
        values.insert(piece.left(colon), piece.mid(colon + 1));
    }
    if (headerList_.size() < 5)
        throw BadData(Text, Position);
    const TAlign alignment = AlignmentOfNumber(values.value(QStringLiteral("A")).toInt());
    // C:1 marks a list of regions. Any other value, or none, is read as a two-part split.
    if (values.value(QStringLiteral("C")) != QLatin1String("1")) {
        if (alignment == TAlign::alNone)
            throw BadData(Text, Position);
        const int size = values.value(Vertical(alignment) ? QStringLiteral("H") : QStringLiteral("W")).toInt();
        const QString titles = values.value(QStringLiteral("T"));
        TSplitPanel *fixed = nullptr, *client = nullptr;
        TSplitLine* line = nullptr;
        // With a null Container, or when SplitArea refuses, both region pointers stay null. The
        // calls below then only move Position past the two sub-records.
        if (Container && SplitArea(Container, size, alignment, &fixed, &client, &line)) {
            ApplyExpandCode(fixed, titles, 0);
            ApplyExpandCode(client, titles, 1);
            line->SetIsLock(FlagSet(values.value(QStringLiteral("L")), 0));
            line->IsCanQuickHide = FlagSet(values.value(QStringLiteral("Q")), 0);
            // SplitArea sized the line before its quick-hide flag was known, so the thickness has
            // to be worked out again.
            SetSplitLineSize(line);
        }
        ReadSubRegion(fixed, 1, Text, Position, Depth);
        ReadSubRegion(client, 2, Text, Position, Depth);
        return;
    }
    if (alignment != TAlign::alTop && alignment != TAlign::alLeft)
        throw BadData(Text, Position);
    const QStringList sizes = values.value(QStringLiteral("H")).split(QLatin1Char(','));
    const int count = values.value(QStringLiteral("R")).toInt();
    // Splitting yields at least one entry even for an empty H field, so a count of 0 or a missing
    // R is refused here as well.
    if (sizes.size() != count)
        throw KwError(QStringLiteral("多重区域的区域数异常"));
    const QString titles = values.value(QStringLiteral("T"));
    const QString quick = values.value(QStringLiteral("Q"));
    const QString locks = values.value(QStringLiteral("L"));
    try {
        for (int i = 0; i < count; ++i) {
            TSplitPanel* region = nullptr;
            if (Container) {
                region = AppendArea(Container, sizes.at(i).toInt(), alignment);
                ApplyExpandCode(region, titles, i);
                region->mySplit->SetIsLock(FlagSet(locks, i));
                region->mySplit->IsCanQuickHide = FlagSet(quick, i);
                SetSplitLineSize(region->mySplit);
            }
            ReadSubRegion(region, i + 1, Text, Position, Depth);
        }
    } catch (const KwError& e) {
        throw KwError(QStringLiteral("加载布局异常：") + e.message() + QStringLiteral("->") + Text.mid(Position, 100));
    }
}

// Reads one "F<Index>=" record: a nested expression, an empty region or a window class. Each
// successful path leaves Position at the start of the next record, which is what keeps the sibling
// regions in step.
void TfrmBaseSplitForm::ReadSubRegion(QWidget* Container, int Index, const QString& Text, int& Position, int Depth)
{
    const QString key = QLatin1Char('F') + QString::number(Index) + QLatin1Char('=');
    const QStringView rest = QStringView(Text).mid(Position);
    if (rest.startsWith(QString(key + QStringLiteral("A:")))) {
        Position += int(key.size());
        ReadRegion(Container, Text, Position, Depth + 1);
        return;
    }
    // A text cut short ends in the middle of a region: that is malformed, not an empty region.
    if (rest.size() <= 4)
        throw BadData(Text, Position);
    const qsizetype semi = Text.indexOf(QLatin1Char(';'), Position);
    if (rest.startsWith(QString(key + QStringLiteral("NULL")))) {
        if (semi < 0)
            throw BadData(Text, Position);
        Position = int(semi) + 1;
        return;
    }
    const qsizetype eq = Text.indexOf(QLatin1Char('='), Position);
    // The semicolon must come after the equals sign. In "X;F2=Y;" it comes first, meaning that the
    // record at Position has no value of its own.
    if (eq < 0 || semi < 0 || semi < eq)
        throw BadData(Text, Position);
    const QString className = Text.mid(eq + 1, semi - eq - 1);
    // Position moves on before the window is created, so a class that cannot be found costs only
    // that window and the rest still loads.
    Position = int(semi) + 1;
    QWidget* window = Container ? CreateSubArea(className, Container) : nullptr;
    LoadTabSheetModules(window, Text, Position);
}

// Does nothing unless a brace block follows directly. For "{First;Second;_AT:1;}" it docks two
// modules and then activates index 1.
void TfrmBaseSplitForm::LoadTabSheetModules(QWidget* Window, const QString& Text, int& Position)
{
    if (!QStringView(Text).mid(Position).startsWith(QLatin1Char('{')))
        return;
    const qsizetype close = Text.indexOf(QLatin1Char('}'), Position);
    if (close < 0)
        throw BadData(Text, Position);
    const QString block = Text.mid(Position + 1, close - Position - 1);
    // The block is passed over before the window is checked, so its contents are not taken for the
    // next region when the sheet is null or of another class.
    Position = int(close) + 1;
    auto* sheet = qobject_cast<TKwTabSheet*>(Window);
    if (!sheet)
        return;
    int active = 0;
    for (const QString& item : block.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        if (item.startsWith(QLatin1String("_AT"))) {
            active = item.section(QLatin1Char(':'), 1).trimmed().toInt();
            continue;
        }
        CreateSubArea(item, sheet);
    }
    // Set after the loop, once the modules have been docked and the tabs can exist. An unreadable
    // index counts as 0.
    sheet->SetActiveIndex(active);
}

// Returns the first usable item whose module class matches, ignoring case, or null when there is
// none.
TModuleItem* TfrmBaseSplitForm::FindModuleItem(const QString& ClassName)
{
    TListModule* list = ModuleList();
    for (int i = 0; i < list->Count(); ++i) {
        TModuleItem* item = list->Items(i);
        if (item->isOk && item->objModule() &&
            ShortClassName(item->objModule()).compare(ClassName, Qt::CaseInsensitive) == 0)
            return item;
    }
    return nullptr;
}

// Returns null instead of raising KwError: the failure is logged and, when Container is a region,
// shown as its caption. Loading a layout can therefore go on past an unknown module.
QWidget* TfrmBaseSplitForm::CreateSubArea(const QString& ClassName, QWidget* Container)
{
    auto* region = qobject_cast<TSplitPanel*>(Container);
    try {
        QWidget* window = nullptr;
        // These two classes are made new by a factory with this form as owner. Every other name
        // must belong to an item of the module list, which supplies the window.
        if (ClassName.compare(QLatin1String("TForm"), Qt::CaseInsensitive) == 0 ||
            ClassName.compare(QLatin1String("TKwTabSheet"), Qt::CaseInsensitive) == 0) {
            const TFrameClassFactory factory = FindFrameClass(ClassName);
            if (!factory)
                throw KwError(QStringLiteral("类") + ClassName + QStringLiteral("未找到"));
            window = factory(this);
        } else {
            TModuleItem* item = FindModuleItem(ClassName);
            if (!item || !item->objSplitSubForm())
                throw KwError(QStringLiteral("类") + ClassName + QStringLiteral("未找到"));
            window = item->objSplitSubForm();
            if (region)
                region->SetCaption(item->sName());
        }
        DockModuleInto(window, Container);
        // The count is taken from the actual children after docking. Above 0 it makes
        // CreateSplitEvent leave the region undivided.
        if (region)
            region->ModuleCount = int(ChildControls(region).size());
        return window;
    } catch (const KwError& e) {
        WriteDebugLog(QStringLiteral("CreateSubArea出现异常(sClassName=") + ClassName + QStringLiteral(")") + e.message());
        if (region)
            region->SetCaption(QStringLiteral("异常:") + e.message());
    }
    return nullptr;
}

// Picks the docking method from the window's class. A module form becomes a tab when the container
// is a sheet and is embedded otherwise.
void TfrmBaseSplitForm::DockModuleInto(QWidget* Window, QWidget* Container)
{
    if (auto* form = qobject_cast<TfrmBaseForm*>(Window)) {
        if (auto* sheet = qobject_cast<TKwTabSheet*>(Container))
            AddModuleForm(sheet, form);
        else
            EmbedInPanel(form, Container);
        form->show();
    } else if (qobject_cast<TSplitPanel*>(Window)) {
        Window->setParent(Container);
        // Qt hides a widget when its parent changes, so it has to be shown again explicitly.
        Window->show();
    } else if (auto* sheet = qobject_cast<TKwTabSheet*>(Window)) {
        sheet->setParent(Container);
        SetAlign(sheet, TAlign::alClient);
        sheet->show();
        sheet->SetImages(DataMD().ImageList_16Px);
    } else {
        SafeManualDock(Window, Container);
        Window->show();
    }
}

// RemoveAllFun has to come before FreeAllSplitArea: deleting a region also deletes its child
// widgets, and the module windows must outlive it. Afterwards the root is an empty region again,
// with its hint and menu restored.
void TfrmBaseSplitForm::mnSplitClearClick()
{
    setUpdatesEnabled(false);
    WriteDebugLog(QStringLiteral("[新版交易]清空布局开始 ") + TimeLine());
    RemoveAllFun();
    FreeAllSplitArea(plRootArea);
    plRootArea->SetAreaType(TAreaType::ATSplit);
    plRootArea->ModuleCount = 0;
    AddControlEvent(plRootArea);
    WriteDebugLog(QStringLiteral("[新版交易]清空布局结束 ") + TimeLine());
    setUpdatesEnabled(true);
}

void TfrmBaseSplitForm::RemoveAllFun()
{
    TListModule* list = ModuleList();
    for (int i = 0; i < list->Count(); ++i) {
        TModuleItem* item = list->Items(i);
        TfrmBaseForm* form = item->objSplitSubForm();
        if (!item->isOk || !form || !form->parentWidget())
            continue;
        form->hide();
        DetachModuleForm(form);
        // Hidden a second time so that the form ends up hidden whatever the detaching did to its
        // visibility.
        form->hide();
    }
}

// Empties Region but does not delete it. A region with a tagged line is taken apart from the
// innermost level outwards; one without is a leaf, whose window is released.
void TfrmBaseSplitForm::FreeAllSplitArea(QWidget* Region)
{
    try {
        TSplitLine* line = FirstSplitLine(Region);
        if (line && TagOf(line) == kSplitTag) {
            // The list is a snapshot, so deleting children inside the loop does not disturb the
            // iteration.
            const QList<QWidget*> kids = ChildControls(Region);
            for (qsizetype i = kids.size() - 1; i >= 0; --i) {
                QWidget* w = kids.at(i);
                if (TagOf(w) != kSplitTag)
                    continue;
                FreeAllSplitArea(w);
                delete w;
            }
        } else {
            ReleaseModules(Region);
        }
    } catch (const std::exception& e) {
        const auto* kw = dynamic_cast<const KwError*>(&e);
        WriteTradeErrorLog(QStringLiteral("TfrmBaseSplitForm"), QStringLiteral("FreeAllSplitArea"),
                           kw ? kw->message() : QString::fromUtf8(e.what()));
    }
}

// Handles the first child only. A tab sheet is deleted together with whatever is still parented to
// it, so mnSplitClearClick has the module forms taken out beforehand. A module form is undocked
// and kept.
void TfrmBaseSplitForm::ReleaseModules(QWidget* Region)
{
    QWidget* first = FirstChildControl(Region);
    if (qobject_cast<TKwTabSheet*>(first))
        delete first;
    else if (qobject_cast<TfrmBaseForm*>(first))
        UndockModule(first);
    // Recounting lets an emptied region be divided again, because CreateSplitEvent refuses while
    // the count is above 0.
    if (auto* r = qobject_cast<TSplitPanel*>(Region))
        r->ModuleCount = int(ChildControls(r).size());
}

void TfrmBaseSplitForm::UndockModule(QWidget* Window)
{
    if (auto* form = qobject_cast<TfrmBaseForm*>(Window))
        DetachModuleForm(form);
    else
        SafeManualDock(Window, nullptr);
    Window->hide();
}

void TfrmBaseSplitForm::RememberPopupArea(TSplitPanel* Region, const QPoint& At)
{
    // Held through a QPointer, so it turns null if the region is deleted before a menu command
    // uses it.
    oLocalControl_ = Region;
    clickPoint_ = At;
}

// Divides Region at Position: a horizontal split at 98 gives a top region 100 high. The region is
// remembered even when it holds a window and is not divided.
void TfrmBaseSplitForm::CreateSplitEvent(TSplitPanel* Region, bool Horizontal, int Position)
{
    oLocalControl_ = Region;
    if (Region->ModuleCount > 0)
        return;
    setUpdatesEnabled(false);
    SplitArea(Region, Position + 2, Horizontal ? TAlign::alTop : TAlign::alLeft);
    setUpdatesEnabled(true);
}

}  // namespace bank
