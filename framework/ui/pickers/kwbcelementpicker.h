/*
 * Declares a panel that holds a list of row widgets, and a small record of key, value and value
 * type that carries data in and out of it. Each row keeps a pointer back to its panel, and the two
 * classes are friends, so a row can reach the private ElementChanged and the panel can reach a
 * row's private state. The panel keeps the available keys, the rows and the chosen elements in
 * separate containers, so a change to one has to be carried over to the others.
 */
#pragma once
// A column of key/value rows: each row picks a key from the available elements and takes a
// value; an adder appends a row, a row's delete button removes it; keys may be kept unique.

#include "framework/ui/controls/containers.h"
#include "framework/ui/pickers/basecontrol.h"

#include <QStringList>

#include <memory>
#include <vector>

// Forward declarations are enough because these classes appear here only as pointers; code that
// calls into them needs their own headers.
class QLabel;
class TPNGButton;
class TBcEdit;

enum class TElementPickerValueType : unsigned char { epvtInteger, epvtDouble, epvtString };

class TElementPickerKeyValue {
public:
    // The arguments come as key, type, value, but the initializers follow the order in which the
    // members are declared, which is the order C++ uses.
    TElementPickerKeyValue(const QString& key, TElementPickerValueType type, const QString& value)
        : Key(key), Value(value), ValueType(type)
    {
    }
    QString Key, Value;
    TElementPickerValueType ValueType;
};

class TBCElementPicker;

class TBCElementPickerEidt : public QWidget {
    Q_OBJECT
public:
    explicit TBCElementPickerEidt(TBCElementPicker* picker);
    bool CheckRow(bool Silent);
    void FillKeyItems(const QStringList& Elements);
    void ExcludeChosenKeys(const QStringList& ChosenKeys);
    QString Key() const;
    TBaseControl* KeyPicker() const { return key_; }
    TBcEdit* ValueEdit() const { return value_; }
    TPNGButton* DeleteButton() const { return delete_; }
    bool Valid() const { return valid_; }
    void ClearRow();
    void MarkValid(const TElementPickerKeyValue& element);
    // Starts as string, like valueType_ in the panel, so a new row and a new panel agree until a
    // type is set.
    TElementPickerValueType ValueType = TElementPickerValueType::epvtString;

protected:
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;

private:
    friend class TBCElementPicker;
    void SelectKey(const QString& key);
    TBCElementPicker* picker_;
    TBaseControl* key_;
    TBcEdit* value_;
    TPNGButton* delete_;
    QStringList source_;
    // Both are null in a new row. ElementChanged takes the previous element by pointer for the
    // same reason: there may be none.
    std::unique_ptr<TElementPickerKeyValue> current_, previous_;
    bool valid_ = false;
    bool suspended_ = false;
};

class TBCElementPicker : public TPanel {
    Q_OBJECT
public:
    explicit TBCElementPicker(QWidget* parent = nullptr);
    ~TBCElementPicker() override;

    int AddElementText(const QString& Text);
    void ClearElements();
    int GetElements(std::vector<TElementPickerKeyValue>* List);
    int LoadElements(const std::vector<TElementPickerKeyValue>& Elements);
    void ResetEditors();
    void AddRow();
    void RemoveRow(TBCElementPickerEidt* Row);

    QString KeyTitle() const { return keyTitle_; }
    void SetKeyTitle(const QString& t);
    QString ValueTitle() const { return valueTitle_; }
    void SetValueTitle(const QString& t);
    void SetTopCaption(const QString& t);
    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool on);
    TElementPickerValueType ValueType() const { return valueType_; }
    void SetValueType(TElementPickerValueType t);
    bool IsReadOnly() const { return readOnly_; }
    void SetIsReadOnly(bool on);
    // A plain public field, like the sizes below: assigning it runs no code, unlike the properties
    // that have a Set method.
    bool IsUnique = false;
    int KeyWidth = 94, ValueWidth = 94, KeyValueSapce = 2;
    // Counts the chosen elements, not the row widgets, so it can differ from Rows().size().
    int SlectedCount() const { return int(chosen_.size()); }
    // Refers to the live vector: a loop over it must not add or remove rows.
    const std::vector<TBCElementPickerEidt*>& Rows() const { return rows_; }
    QStringList AvailableElements() const { return available_; }
    TPNGButton* Adder() const { return adder_; }

private:
    friend class TBCElementPickerEidt;
    void ElementChanged(TBCElementPickerEidt* row, const TElementPickerKeyValue& current,
                        const TElementPickerKeyValue* previous);
    void RefreshRowKeys();
    QStringList ChosenKeys() const;
    TBCElementPickerEidt* TakeRow();
    void PrepareRow(TBCElementPickerEidt* row);
    void Relayout();
    QLabel* caption_;
    QWidget* header_;
    QLabel* keyHead_;
    QLabel* valueHead_;
    TPNGButton* adder_;
    std::vector<TBCElementPickerEidt*> rows_, parked_;
    QStringList available_;
    std::vector<TElementPickerKeyValue> chosen_;
    QString keyTitle_ = QStringLiteral("键"), valueTitle_ = QStringLiteral("值");
    TElementPickerValueType valueType_ = TElementPickerValueType::epvtString;
    bool showCaption_ = true, readOnly_ = false;
};
