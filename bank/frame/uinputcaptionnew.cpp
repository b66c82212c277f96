/*
 * Asks for a name to save under, offering the stored names in an editable combo, and leaves the
 * outcome in flags for the caller to read. SetNames fills the combo before the dialog is shown;
 * Enter then walks from the name to the check box to the button, whose click checks the name.
 * Closing with accept does not by itself mean the name is usable: Refused has to be asked too.
 */
#include "bank/frame/uinputcaptionnew.h"

#include "framework/data/common/gbktext.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace bank {

TfrmInputCaptionNew::TfrmInputCaptionNew(QWidget* Owner) : QDialog(Owner)
{
    setObjectName(QStringLiteral("frmInputCaptionNew"));
    setWindowTitle(QStringLiteral("保存"));
    setModal(true);
    auto* grid = new QGridLayout(this);
    Label1 = new QLabel(QStringLiteral("名称:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    cboCaption = new QComboBox(this);
    cboCaption->setObjectName(QStringLiteral("cboCaption"));
    cboCaption->setEditable(true);
    // Typed text must not join the list, or the click handler would find it there and take it for
    // a stored name.
    cboCaption->setInsertPolicy(QComboBox::NoInsert);
    cboCaption->setMinimumWidth(200);
    chkDefault = new QCheckBox(QStringLiteral("设置为默认，页面初始化时同步加载"), this);
    chkDefault->setObjectName(QStringLiteral("chkDefault"));
    kwbtbtnEnter = new QPushButton(QStringLiteral("确定"), this);
    kwbtbtnEnter->setObjectName(QStringLiteral("kwbtbtnEnter"));
    // Keeps Enter in the other fields from pressing the button; eventFilter moves the focus
    // instead.
    kwbtbtnEnter->setAutoDefault(false);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(cboCaption, 0, 1);
    grid->addWidget(chkDefault, 1, 1);
    grid->addWidget(kwbtbtnEnter, 2, 1, Qt::AlignRight);
    cboCaption->installEventFilter(this);
    // Typing in an editable combo happens in its inner line edit, so the filter watches both
    // objects.
    cboCaption->lineEdit()->installEventFilter(this);
    chkDefault->installEventFilter(this);
    connect(kwbtbtnEnter, &QPushButton::clicked, this, [this] { kwbtbtnEnterClick(); });
}

void TfrmInputCaptionNew::SetNames(const QStringList& Entries, int FieldIndex)
{
    entries_ = Entries;
    fieldIndex_ = FieldIndex;
    cboCaption->clear();
    // Field numbers start at 0: field 1 of "3|Morning|1" is "Morning", and an entry with too few
    // fields gives an empty item. One item is added per entry in the same order, so ExistingIndex
    // is also an index into Entries.
    for (const QString& e : entries_)
        cboCaption->addItem(e.section(QLatin1Char('|'), FieldIndex, FieldIndex));
    // Adding items to an empty combo selects the first one; the dialog is to open with no name
    // filled in.
    cboCaption->setCurrentIndex(-1);
    cboCaption->setEditText(QString());
}

QString TfrmInputCaptionNew::Name() const
{
    return cboCaption->currentText().trimmed();
}

bool TfrmInputCaptionNew::IsDefault() const
{
    return chkDefault->isChecked();
}

bool TfrmInputCaptionNew::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(Event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            if (Watched == cboCaption || Watched == cboCaption->lineEdit()) {
                chkDefault->setFocus();
                return true;
            }
            if (Watched == chkDefault) {
                kwbtbtnEnter->setFocus();
                return true;
            }
        }
    }
    return QDialog::eventFilter(Watched, Event);
}

void TfrmInputCaptionNew::kwbtbtnEnterClick()
{
    const QString name = Name();
    // The flags start afresh at each click, because the dialog stays open after a declined
    // overwrite and may be clicked again with another name.
    overwrite_ = false;
    refused_ = false;
    existing_ = -1;
    if (name.isEmpty()) {
        ShowErrorBox(QStringLiteral("请输入待保存的定制的名称！"));
        refused_ = true;
    } else if (GbkEncode(name).size() > kMaxLayoutNameBytes) {
        // The length is counted in GBK bytes, not characters: eight Chinese characters and one
        // digit make 17 and end up here.
        ShowErrorBox(QStringLiteral("定制的名称长度不能超过16！"));
        refused_ = true;
    } else {
        // Case counts, so "Abc" and "abc" are two different names.
        existing_ = cboCaption->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (existing_ >= 0) {
            if (!ShowYesNoBox(1, QStringLiteral("定制【") + name + QStringLiteral("】已经存在，覆盖它吗？"),
                              QStringLiteral("提示"), true))
                return;  // another name, then
            overwrite_ = true;
        }
    }
    accept();
}

}  // namespace bank
