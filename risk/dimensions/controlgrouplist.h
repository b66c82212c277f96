#pragma once
// Label-and-edit pairs laid out in columns: one read-only pair per visible field of a dataset
// (a field whose title is empty is not shown), optionally followed by a "更多..." button, and
// the dialog that shows every field of a dataset that way in three columns.

#include "framework/ui/forms/kwforms.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class QPushButton;
class TKwDataSetModel;

namespace risk {

class TControlGroup : public QObject {
    Q_OBJECT
public:
    explicit TControlGroup(QObject* Owner) : QObject(Owner) { }

    QString GroupName;
    QWidget* LabelControl = nullptr;
    QWidget* EditControl = nullptr;
    QWidget* ExtraControl1 = nullptr;
    QWidget* ExtraControl2 = nullptr;
    QWidget* ExtraControl3 = nullptr;

    // Takes over the control's visibility without changing anything on screen.
    void SetEditControl(QWidget* Edit);
    bool Visible() const { return visible_; }
    // A new value shows or hides every control the group holds.
    void SetVisible(bool Visible);
    void ApplyVisible();

private:
    bool visible_ = true;
};

class TControlGroupList : public QObject {
    Q_OBJECT
public:
    explicit TControlGroupList(QObject* Owner = nullptr) : QObject(Owner) { }
    ~TControlGroupList() override;

    int EditLeft = 10;
    int EditTop = 8;
    int EditWith = 0;
    int ColumnBetween = 200;
    int RowCount = 1;
    int RowBetween = 4;
    std::function<void()> OnMoreClick;

    // Raises KwError when Label or Edit is missing.
    TControlGroup* AddGroup(const QString& Name, QWidget* Label, QWidget* Edit, QWidget* Extra1 = nullptr,
                            QWidget* Extra2 = nullptr, QWidget* Extra3 = nullptr);
    // MaxCount 0 (or more than there are) takes every field; invisible ones count but get no pair.
    void BuildFromDataSource(TKwDataSetModel* Source, QWidget* Container, int MaxCount, bool WithMoreButton);
    void Arrange();
    // The controls stay where they are.
    void ClearGroups();
    const std::vector<TControlGroup*>& Groups() const { return groups_; }
    QWidget* Container() const { return container_; }

private:
    std::vector<TControlGroup*> groups_;
    QWidget* container_ = nullptr;
};

// "更多...": every visible field of a dataset in three columns.
class TFrmMoreParams : public TKwForm {
    Q_OBJECT
public:
    TFrmMoreParams(QWidget* Owner, TKwDataSetModel* DataSet);

    int EditLeft = 73;
    int EditTop = 16;
    int ColumnBetween = 8;
    int RowBetween = 8;
    int EditWith = 95;
    int RowCount = 3;

    QWidget* Panel1;
    QWidget* Panel2;
    QPushButton* Button1;
    TControlGroupList* Groups() const { return groups_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    TKwDataSetModel* source_;
    TControlGroupList* groups_ = nullptr;
};

}  // namespace risk
