/*
 * Keeps named groups of a label, an edit and up to three extra widgets, and lays them out in
 * columns. BuildFromDataSource makes a pair for each titled column of a dataset model and
 * registers it through AddGroup; Arrange then places the registered groups in that order. The
 * spacing fields must be set before Arrange, and EditWith even before the build, which fixes the
 * edit widths. TFrmMoreParams runs this sequence when it is shown and sizes itself from the
 * result. The list owns its group objects, while the widgets belong to their Qt parents.
 */
#include "risk/dimensions/controlgrouplist.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/query/kwdatasetmodel.h"
#include "framework/ui/forms/tnskinsubclass.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace risk {

void TControlGroup::SetEditControl(QWidget* Edit)
{
    EditControl = Edit;
    // Reads isHidden and not isVisible: a control on a form not yet shown is not visible, yet need
    // not be hidden, and its group should still count as visible. Without an edit the group counts
    // as invisible.
    visible_ = Edit && !Edit->isHidden();
}

void TControlGroup::SetVisible(bool Visible)
{
    // An unchanged value touches nothing, so a control shown or hidden on its own keeps its state
    // until the group's value really changes.
    if (Visible == visible_)
        return;
    visible_ = Visible;
    ApplyVisible();
}

// Applies the stored value without comparing. AddGroup needs this, as SetEditControl has already
// stored the value and SetVisible would see no change.
void TControlGroup::ApplyVisible()
{
    for (QWidget* w : {LabelControl, EditControl, ExtraControl1, ExtraControl2, ExtraControl3})
        if (w)
            w->setVisible(visible_);
}

TControlGroupList::~TControlGroupList() = default;

// The name is the key. A known name gets its widgets replaced, including extras left out, which
// become null, but keeps its place in the list and so its place on screen.
TControlGroup* TControlGroupList::AddGroup(const QString& Name, QWidget* Label, QWidget* Edit, QWidget* Extra1,
                                           QWidget* Extra2, QWidget* Extra3)
{
    // Checked before anything is changed, so a refused call leaves the list as it was.
    if (!Label || !Edit)
        throw KwError(QStringLiteral("TControlGroupList.AddGroup的Label和Edit不能传入nil!"));
    TControlGroup* group = nullptr;
    for (TControlGroup* g : groups_)
        if (g->GroupName == Name) {
            group = g;
            break;
        }
    if (!group) {
        group = new TControlGroup(this);
        group->GroupName = Name;
        groups_.push_back(group);
    }
    group->LabelControl = Label;
    group->SetEditControl(Edit);
    group->ExtraControl1 = Extra1;
    group->ExtraControl2 = Extra2;
    group->ExtraControl3 = Extra3;
    // Label and extras take on the visibility the edit had when it was passed in.
    group->ApplyVisible();
    return group;
}

namespace {

// A form skins its controls once, when first shown: controls made in it later get the skin here,
// true when they did.
bool SkinIfFormSkinned(QWidget* Container, QWidget* Control)
{
    for (const QWidget* p = Container; p; p = p->parentWidget())
        if (p->property("kwControlsSkinned").toBool()) {
            SkinControl(Control);
            return true;
        }
    return false;
}

}  // namespace

// Groups are named after the column index, and the button's group after the number of columns
// taken. Untitled columns use up MaxCount: with a MaxCount of 5 and column 2 untitled, four pairs
// come out, named 0, 1, 3 and 4.
void TControlGroupList::BuildFromDataSource(TKwDataSetModel* Source, QWidget* Container, int MaxCount, bool WithMoreButton)
{
    container_ = Container;
    const int fields = Source->columnCount();
    const int taken = MaxCount == 0 || MaxCount > fields ? fields : MaxCount;
    const QString name = Container->objectName();
    for (int i = 0; i < taken; ++i) {
        const QString caption = Source->headerData(i, Qt::Horizontal).toString();
        if (caption.isEmpty())
            continue;
        auto* label = new QLabel(caption, Container);
        label->setObjectName(QStringLiteral("Lbl") + name + QString::number(i));
        label->adjustSize();
        auto* edit = new QLineEdit(Container);
        edit->setObjectName(QStringLiteral("DBEdt") + name + QString::number(i));
        edit->setReadOnly(true);
        SkinIfFormSkinned(Container, label);
        // skinned, the designed 20 px or what its frame and the font's line take (21 px)
        const bool skinned = SkinIfFormSkinned(Container, edit);
        edit->setFixedSize(EditWith, skinned ? std::max(20, edit->minimumSizeHint().height()) : 20);
        // Bound to the field: the dataset's current row, whenever it moves or changes.
        const auto show = [Source, edit, i] {
            TKwDataSet* ds = Source->DataSet();
            // RecNo counts from 1, model rows from 0. A missing, closed or empty dataset gives -1,
            // which clears the edit.
            const int row = ds && ds->Active() && !ds->IsEmpty() ? ds->RecNo() - 1 : -1;
            edit->setText(row >= 0 ? Source->data(Source->index(row, i)).toString() : QString());
        };
        show();
        if (TKwDataSet* ds = Source->DataSet()) {
            // The edit is the context object, so Qt drops these connections when it is destroyed
            // and the lambda cannot reach a dead edit. Source is held as a plain pointer and must
            // outlive them.
            connect(ds, &TKwDataSet::CurrentChanged, edit, show);
            connect(ds, &TKwDataSet::DataSetChanged, edit, show);
            connect(ds, &TKwDataSet::RowChanged, edit, show);
        }
        AddGroup(QString::number(i), label, edit);
    }
    if (WithMoreButton) {
        // AddGroup refuses a missing label, so the button is given an empty one.
        auto* label = new QLabel(Container);
        label->setObjectName(QStringLiteral("Lbl") + name + QString::number(taken));
        label->hide();
        auto* more = new QPushButton(QStringLiteral("更多..."), Container);
        more->setObjectName(QStringLiteral("Btn_More") + name);
        SkinIfFormSkinned(Container, more);
        more->setFixedSize(75, 25);
        // The handler is looked up at the click, so OnMoreClick may be set after the build or not
        // at all.
        connect(more, &QPushButton::clicked, this, [this] {
            if (OnMoreClick)
                OnMoreClick();
        });
        AddGroup(QString::number(taken), label, more);
    }
}

// Fills each column from top to bottom, RowCount groups at a time. Visibility is not looked at, so
// an invisible group keeps its space.
void TControlGroupList::Arrange()
{
    QWidget* host = container_;
    if (host)
        host->setUpdatesEnabled(false);
    // At least one row, because the value is the divisor that finds the start of a column.
    const int perColumn = std::max(1, RowCount);
    int left = EditLeft, top = EditTop;
    QWidget* firstEdit = nullptr;
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < groups_.size(); ++i) {
        TControlGroup* g = groups_[i];
        const bool first = i % std::size_t(perColumn) == 0;
        if (first) {
            int widest = 0;
            for (std::size_t j = i; j < std::min(groups_.size(), i + std::size_t(perColumn)); ++j)
                if (groups_[j]->LabelControl)
                    widest = std::max(widest, groups_[j]->LabelControl->width());
            // Wide labels push the next column further right than ColumnBetween asks. With left at
            // 73, ColumnBetween 8, a widest label of 60 and edits 95 wide, the next column starts
            // at 73 + 70 + 95 = 238.
            const int space = std::max(widest + 10, ColumnBetween);
            // Every column after the first starts after the one before's edits and its own labels.
            if (firstEdit)
                left += space + firstEdit->width();
            firstEdit = g->EditControl;
            top = EditTop;
        } else {
            top += RowBetween + previous->height();
        }
        QWidget* edit = g->EditControl;
        // Taken before the edit moves. The extras shift by the same distance and so keep their
        // offset from the edit; after the move it would be zero.
        const int dx = left - edit->x();
        edit->move(left, top);
        // The label ends 2 px left of the edit and is centred on its height.
        if (QWidget* label = g->LabelControl)
            label->move(left - 2 - label->width(), top + (edit->height() - label->height()) / 2);
        for (QWidget* extra : {g->ExtraControl1, g->ExtraControl2, g->ExtraControl3})
            if (extra)
                extra->move(extra->x() + dx, top);
        previous = edit;
    }
    if (host)
        host->setUpdatesEnabled(true);
}

void TControlGroupList::ClearGroups()
{
    // Deleting a group also removes it from this object's children, so it is not deleted twice
    // later. Pointers that AddGroup returned are dead after this.
    for (TControlGroup* g : groups_)
        delete g;
    groups_.clear();
}

// Builds only the frame and the close button. The pairs wait for showEvent, so a caller can still
// change EditLeft, EditTop and the other spacing values after construction.
TFrmMoreParams::TFrmMoreParams(QWidget* Owner, TKwDataSetModel* DataSet) : TKwForm(Owner), source_(DataSet)
{
    setObjectName(QStringLiteral("FrmMoreParams"));
    auto* root = new QVBoxLayout(Client());
    root->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(Client());
    Panel1->setObjectName(QStringLiteral("Panel1"));
    root->addWidget(Panel1, 1);
    Panel2 = new QWidget(Client());
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setFixedHeight(41);
    auto* bottom = new QHBoxLayout(Panel2);
    Button1 = new QPushButton(QStringLiteral("关闭"), Panel2);
    Button1->setObjectName(QStringLiteral("Button1"));
    bottom->addStretch();
    bottom->addWidget(Button1);
    bottom->addStretch();
    root->addWidget(Panel2);
    connect(Button1, &QPushButton::clicked, this, [this] { reject(); });
}

void TFrmMoreParams::showEvent(QShowEvent* event)
{
    int visible = 0;
    for (int c = 0; c < source_->columnCount(); ++c)
        if (!source_->headerData(c, Qt::Horizontal).toString().isEmpty())
            ++visible;
    // Rounds up, so that three columns suffice: seven titled fields give three rows, filled 3, 3
    // and 1.
    const int rows = (visible + 2) / 3;
    if (!groups_) {
        groups_ = new TControlGroupList(this);
        groups_->EditLeft = EditLeft;
        groups_->EditTop = EditTop;
        groups_->ColumnBetween = ColumnBetween;
        groups_->RowBetween = RowBetween;
        groups_->EditWith = EditWith;
        groups_->RowCount = rows;
    }
    groups_->ClearGroups();
    groups_->BuildFromDataSource(source_, Panel1, 0, false);
    groups_->Arrange();
    // Measured from the placed edits, since label widths decide where the columns land. This
    // therefore has to come after Arrange.
    int right = 0, editHeight = 20;
    for (TControlGroup* g : groups_->Groups()) {
        right = std::max(right, g->EditControl->x() + g->EditControl->width());
        editHeight = std::max(editHeight, g->EditControl->height());
    }
    SetClientSize(right + EditLeft / 2,
                  EditTop + rows * (ColumnBetween + editHeight) + Panel2->height() - ColumnBetween + 50);
    TKwForm::showEvent(event);
}

}  // namespace risk
