/*
 * Asks for a reason in an edit laid over a combo box and keeps a list of remembered texts for
 * picking again. In memory the list is one "^"-joined string; it is loaded at the first show and
 * written back whenever the plus or minus button changes it. It lives either in the main layout
 * values under the label's text or, once a store key is set, as numbered operator settings. The
 * label or the store key must therefore be set before the dialog is shown. Typed text flows from
 * the edit to the combo, and a picked entry flows back.
 */
#include "instructions/shared/editreason.h"

#include "framework/data/common/kwerror.h"
#include "framework/data/common/kwpublic.h"
#include "framework/data/common/memstoreinterface.h"
#include "framework/data/common/syspublicdb.h"
#include "framework/data/common/tarninterface.h"
#include "framework/ui/controls/kwctrls.h"
#include "framework/ui/forms/frmappmsgbox.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QToolButton>

#include <algorithm>

namespace instructions {

namespace {

const QString kSection = QStringLiteral("TReason");
// Joins the remembered texts and also frames them in the membership tests of the two buttons.
const QChar kSep(u'^');

}  // namespace

TfrmEditReason::TfrmEditReason(QWidget* Owner) : TBaseDialogFrm(Owner)
{
    setObjectName(QStringLiteral("frmEditReason"));
    SetCaption(QStringLiteral("修改原因"));
    lblTitleName->setText(QStringLiteral("修改原因"));
    auto* l = new QGridLayout(pnlMainArea);
    lblReason = new QLabel(QStringLiteral("修改原因:"), pnlMainArea);
    lblReason->setObjectName(QStringLiteral("lblReason"));
    // Never shown by this class, yet needed: its text is the key under which the list is read and
    // written when no store key is set.
    lblReason->hide();
    cboReason = new QComboBox(pnlMainArea);
    cboReason->setObjectName(QStringLiteral("cboReason"));
    cboReason->setEditable(true);
    // The same limit as on displayreason, so the text mirrored into the combo is not cut shorter
    // than the one typed.
    cboReason->lineEdit()->setMaxLength(128);
    cboReason->setFocusPolicy(Qt::NoFocus);
    // The edit lies in the combo's text part, so the drop-down button stays visible beside it.
    displayreason = new TKwEdit(cboReason);
    displayreason->setObjectName(QStringLiteral("displayreason"));
    displayreason->SetKind(TKwEditKind::keString);
    displayreason->SetCaption(QStringLiteral("字符串"));
    displayreason->setMaxLength(128);
    SpeedButton1 = new QToolButton(pnlMainArea);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("+"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton2 = new QToolButton(pnlMainArea);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("-"));
    SpeedButton2->setAutoRaise(true);
    l->addWidget(lblReason, 0, 0);
    l->addWidget(cboReason, 0, 1);
    l->addWidget(SpeedButton1, 0, 2);
    l->addWidget(SpeedButton2, 0, 3);
    l->setColumnStretch(1, 1);
    l->setRowStretch(1, 1);
    // The overlaid edit is in no layout, so its place has to be followed through the combo's own
    // events.
    cboReason->installEventFilter(this);
    btnOk = btnEnter;
    btnOk->setText(QStringLiteral("确定"));
    btnCancel->setText(QStringLiteral("取消"));
    connect(displayreason, &QLineEdit::textChanged, this, [this](const QString& t) { displayreasonChange(t); });
    // textActivated fires only on a choice by the user, so the mirroring in displayreasonChange
    // cannot come back through here.
    connect(cboReason, &QComboBox::textActivated, this, [this](const QString& t) { displayreason->setText(t); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { SpeedButton2Click(); });
    SetClientSize(360, 120);
}

bool TfrmEditReason::eventFilter(QObject* Watched, QEvent* Event)
{
    if (Watched == cboReason && (Event->type() == QEvent::Resize || Event->type() == QEvent::Show)) {
        QStyleOptionComboBox option;
        option.initFrom(cboReason);
        // initFrom fills in only the general widget state; without this flag the style would be
        // asked about a combo that is not editable.
        option.editable = true;
        displayreason->setGeometry(
            cboReason->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, cboReason));
        // The combo has a line edit of its own in the same place, and displayreason must lie above
        // it.
        displayreason->raise();
    }
    return TBaseDialogFrm::eventFilter(Watched, Event);
}

void TfrmEditReason::SetLabel(const QString& Text)
{
    lblReason->setText(Text);
}

QString TfrmEditReason::Reason() const
{
    return displayreason->text();
}

// A non-empty Key switches both loading and storing to the operator settings. Call it before the
// first show, because that is when the list is read.
void TfrmEditReason::SetRememberStore(const QString& Section, const QString& Key, const QString& CountKey)
{
    storeSection_ = Section;
    storeKey_ = Key;
    storeCountKey_ = CountKey;
}

void TfrmEditReason::showEvent(QShowEvent* e)
{
    TBaseDialogFrm::showEvent(e);
    // A window can be shown more than once; the list is loaded only the first time.
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void TfrmEditReason::FormShow()
{
    if (storeKey_.isEmpty()) {
        ReadMainLayoutValue(kSection, lblReason->text(), QString(), remembered_);
    } else {
        TMemStoreRef<IOperconfigure> config("Operconfigure");
        QString count, text;
        QStringList texts;
        if (config.get()) {
            config->ReadValue(storeSection_, storeCountKey_, QString(), count);
            // An unset count reads as 0 and nothing is loaded. With count "3" and no key number 2,
            // an empty missingText_ gives two texts, a non-empty one gives three.
            for (int n = 1; n <= count.toInt(); ++n) {
                config->ReadValue(storeSection_, storeKey_ + QLatin1Char('_') + QString::number(n), missingText_, text);
                if (!text.isEmpty())
                    texts << text;
            }
        }
        remembered_ = texts.join(kSep);
    }
    const QSignalBlocker block(cboReason);
    cboReason->clear();
    // Splitting an empty list yields one empty entry, so the combo then holds a single blank line.
    // displayreason is not filled here: Reason() stays as it was until the user types or picks.
    cboReason->addItems(remembered_.split(kSep));
    cboReason->setCurrentIndex(0);
    displayreason->setFocus();
}

bool TfrmEditReason::Store()
{
    if (storeKey_.isEmpty()) {
        WriteMainLayoutValue(kSection, lblReason->text(), remembered_);
        return true;
    }
    TMemStoreRef<IOperconfigure> config("Operconfigure");
    if (!config.get())
        return false;
    QString operatorNo, stored;
    GetOperatorNo(operatorNo);
    // The count stored so far is needed to find numbered keys that a shorter list no longer uses.
    config->ReadValue(storeSection_, storeCountKey_, QStringLiteral("0"), stored);
    const QStringList texts = remembered_.isEmpty() ? QStringList() : remembered_.split(kSep);
    // The typed reasons go as values, each key and value under names of its own in the block.
    TSqlBinds binds{{QStringLiteral("op"), operatorNo.toLongLong()}, {QStringLiteral("section"), storeSection_}};
    QStringList keys;
    const auto key = [&](const QString& Key) {
        // The number of binds grows with each append, which keeps the names apart; the first key
        // is called key2, after op and section.
        const QString name = QStringLiteral("key") + QString::number(binds.size());
        binds.append({name, Key});
        return QLatin1Char(':') + name;
    };
    keys << key(storeCountKey_);
    // With 5 texts stored and 4 left, the keys _1 to _5 and the count are deleted, then _1 to _4
    // and the count "4" are inserted. Going only to the new size would leave _5 behind.
    for (int n = 1; n <= std::max<int>(stored.toInt(), int(texts.size())); ++n)
        keys << key(storeKey_ + QLatin1Char('_') + QString::number(n));
    QString sql = QStringLiteral("begin delete from toperconfigure where l_operator_no = :op and vc_section = :section "
                                 "and vc_key in (") +
                  keys.join(QLatin1Char(',')) + QStringLiteral("); ");
    auto insert = [&](const QString& Key, const QString& Value) {
        const QString k = key(Key);
        const QString value = QStringLiteral("value") + QString::number(binds.size());
        binds.append({value, Value});
        sql += QStringLiteral("insert into toperconfigure (l_operator_no, vc_section, vc_key, vc_value) values (:op, "
                              ":section, ") +
               k + QStringLiteral(", :") + value + QStringLiteral("); ");
    };
    for (int n = 0; n < texts.size(); ++n)
        insert(storeKey_ + QLatin1Char('_') + QString::number(n + 1), texts[n]);
    insert(storeCountKey_, QString::number(texts.size()));
    // Delete and inserts share one block with one commit, so an error in between brings back the
    // old rows. The raise passes that error on to the catch below.
    sql += QStringLiteral("   commit;  exception when others then    rollback;    raise;  end; ");
    try {
        ExecuteSqlRetry(sql, 20, binds);
    } catch (const KwError& e) {
        ShowErrorBox(e.message());
        // The button has already changed remembered_; loading again puts both it and the combo
        // back to what is stored.
        FormShow();
        return false;
    }
    // The list is read through the memory store while the write went to the table, so the store
    // has to catch up.
    RefreshMemStore(QStringLiteral("toperconfigure"));
    return true;
}

// The typed reason shown in the picker too.
void TfrmEditReason::displayreasonChange(const QString& Text)
{
    const QSignalBlocker block(cboReason);
    cboReason->setEditText(Text);
}

void TfrmEditReason::SpeedButton1Click()
{
    const QString t = displayreason->text();
    // Framing both sides with the separator compares whole texts: "^ab^c^" contains "^c^" but not
    // "^a^", so "a" can still be added beside "ab".
    if (t.isEmpty() || (kSep + remembered_ + kSep).contains(kSep + t + kSep))
        return;
    remembered_ = remembered_.isEmpty() ? t : remembered_ + kSep + t;
    if (!Store())
        return;
    const QSignalBlocker block(cboReason);
    cboReason->addItem(t);
    cboReason->setEditText(t);
}

void TfrmEditReason::SpeedButton2Click()
{
    const QString t = displayreason->text();
    if (t.isEmpty() || !(kSep + remembered_ + kSep).contains(kSep + t + kSep))
        return;
    QStringList items = remembered_.split(kSep);
    items.removeOne(t);
    remembered_ = items.join(kSep);
    if (!Store())
        return;
    const QSignalBlocker block(cboReason);
    // Runs backwards because each removal shifts the entries after it.
    for (int i = cboReason->count() - 1; i >= 0; --i)
        if (cboReason->itemText(i) == t)
            cboReason->removeItem(i);
    // Removing an entry can change the combo's edit text; the reason typed stays in force although
    // it is no longer remembered.
    cboReason->setEditText(t);
}

// Callers read the edit, so the edit is what must not be empty.
void TfrmEditReason::done(int Result)
{
    // Returning without the base call keeps the dialog open. Cancelling is never held up, so an
    // empty reason is possible there.
    if (Result == QDialog::Accepted && !optional_ && Reason().isEmpty()) {
        ShowMessageBox(QStringLiteral("修改必须输入原因!"), QStringLiteral("提示"));
        return;
    }
    TBaseDialogFrm::done(Result);
}

}  // namespace instructions
