#pragma once
// The quote box "自选行情": the operator's list of watched securities, kept in
// <program>/config/hq/hq_<operator>.ini, section "现货", key "LOL" (the trend window keeps
// its recently viewed list under "HIS" of the same file). An entry is
// name|code|market|inter code with every blank stored as "\!\"; entries are joined by ",".

#include "framework/ui/forms/kwforms.h"

#include <QString>
#include <QStringList>

#include <memory>

class QLabel;
class QPushButton;
class QTableWidget;

// "<program>/config/hq/", made when missing; empty when it cannot be made.
QString GetHqConfigFolder();
// The operator's file; empty when the folder is not available or the operator number is
// not a plain number (it names the file).
QString HqBoxFile();
void ReadHqBoxValue(const QString& section, const QString& key, const QString& def, QString& value);
// False when the file cannot be written.
bool WriteHqBoxValue(const QString& section, const QString& key, const QString& value);

// The picker's market limit for a company's market list: "1,2,h", "1,2", "h" or none.
QString HqBoxMarketLimit(const QString& markets);

// The list the box edits, apart from its window.
class THqBoxList {
public:
    static QString EncodeEntry(const QString& name, const QString& code, const QString& market, const QString& interCode);
    // Field n of an entry with the blanks given back.
    static QString EntryField(const QString& entry, int n);

    void Load(const QString& text);  // "LOL" text
    QString Text() const;            // entries joined by ","
    const QStringList& Entries() const { return entries_; }
    int Count() const { return static_cast<int>(entries_.size()); }
    // False (nothing added) when an equal entry is listed.
    bool Add(const QString& entry);
    void Remove(int row);
    // The row the entry moved to (row itself when it cannot move).
    int MoveUp(int row);
    int MoveDown(int row);

private:
    QStringList entries_;
};

// What the box needs of its security picker: the pickers' TBcStockCode offers it.
class IHqBoxStockPicker {
public:
    virtual ~IHqBoxStockPicker() = default;
    virtual QWidget* Widget() = 0;
    virtual QString GetStockName() const = 0;
    virtual QString GetStockCode() const = 0;
    virtual QString GetInterCode() const = 0;
    virtual QString GetMarketNo() const = 0;
    virtual void SetMarketLimit(const QString& limit) = 0;
    virtual void Clear() = 0;
    virtual void ResetValidation() = 0;
};

class TfrmHqBox : public TKwForm {
    Q_OBJECT
public:
    // The box takes the picker over; its market limit is set from the company's markets.
    explicit TfrmHqBox(std::unique_ptr<IHqBoxStockPicker> picker, QWidget* parent = nullptr);
    ~TfrmHqBox() override;

    // The list joined by "," as "确定" writes it.
    QString GetPGridText() const { return list_.Text(); }
    THqBoxList& List() { return list_; }
    IHqBoxStockPicker* Picker() const { return picker_.get(); }
    QTableWidget* Grid() const { return grdStock; }

    void btnAddClick();
    void btnDeleteClick();
    void btnUpClick();
    void btnDownClick();
    void btnOkClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void setupUi();
    void FillGrid(int currentRow);

    std::unique_ptr<IHqBoxStockPicker> picker_;
    THqBoxList list_;
    QLabel* lblTitle = nullptr;
    QLabel* lblHint = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnDelete = nullptr;
    QPushButton* btnUp = nullptr;
    QPushButton* btnDown = nullptr;
    QTableWidget* grdStock = nullptr;
    QPushButton* btnOk = nullptr;
    QPushButton* btnCancel = nullptr;
};
