#pragma once
// "保存": the name a split form's layout is saved under, and whether it becomes the layout the
// window loads when it opens. A name the operator refuses to overwrite keeps the dialog open.

#include <QDialog>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;

namespace bank {

// Layout names are kept to this many bytes in GBK (8 Chinese characters).
constexpr int kMaxLayoutNameBytes = 16;

class TfrmInputCaptionNew : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInputCaptionNew(QWidget* Owner = nullptr);

    QLabel* Label1;
    QComboBox* cboCaption;
    QCheckBox* chkDefault;
    QPushButton* kwbtbtnEnter;

    // The combo lists field FieldIndex of each "|"-separated entry.
    void SetNames(const QStringList& Entries, int FieldIndex);
    QString Name() const;
    bool IsDefault() const;
    // The name is one already stored and the operator confirmed replacing it.
    bool Overwrite() const { return overwrite_; }
    // Empty or too long: the split form saves nothing.
    bool Refused() const { return refused_; }
    int ExistingIndex() const { return existing_; }

    void kwbtbtnEnterClick();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    QStringList entries_;
    int fieldIndex_ = 0;
    int existing_ = -1;
    bool overwrite_ = false;
    bool refused_ = false;
};

}  // namespace bank
