#pragma once
// TFlowInfoMgnt: the day's flow information of the logged-in operator (entrust and deal
// messages of the order modules), in memory and in the local file
// MsgData/<operator>/FlowInfo_<server date>.kwmsg, so a restart on the same day shows them again.

#include "framework/data/common/flowinfoitem.h"
#include "framework/data/memdbf/kwmemdbf.h"
#include "framework/ui/forms/windowmessages.h"

#include <QDateTime>
#include <QEvent>
#include <QPointer>
#include <QString>

#include <vector>

class QObject;

// Posted to the window to notify with each item added (the main window ignores it).
class TFlowInfoAddedEvent : public QEvent {
public:
    TFlowInfoAddedEvent(const TFlowInfoItem& item, int index)
        : QEvent(WindowMessageType(WM_FLOWINFO_ADDED)), Item(item), Index(index)
    {
    }
    TFlowInfoItem Item;
    int Index;
};

// A new item: entrust message, serial 0, empty text, the local date and time, business type 0.
TFlowInfoItem NewFlowInfoItem();
void SetFlowInfoMessage(TFlowInfoItem& item, const QString& message);
QString FlowInfoMessage(const TFlowInfoItem& item);

class TFlowInfoMgnt {
public:
    // The most GetLastItems gives.
    static constexpr int kMaxLastItems = 8;
    static const QStringList& FieldSpecs();

    TFlowInfoMgnt() = default;
    ~TFlowInfoMgnt();
    TFlowInfoMgnt(const TFlowInfoMgnt&) = delete;
    TFlowInfoMgnt& operator=(const TFlowInfoMgnt&) = delete;

    // Opens the operator's file of the server date and loads its items; raises KwError
    // "加载本地流水信息时出错: " + text + CR LF + "FileName: " + path. A file of another
    // structure is set aside as <name>.bad[.n] and a new one started; one with a cut last
    // record or a header counting more than it holds is set aside the same way, its whole
    // records written to the new one and loaded.
    void Initialize(QObject* window);
    // Initialize for this operator and server time (Initialize takes them from the configuration).
    void Open(QObject* window, const QString& operatorNo, const QDateTime& serverTime);
    // The new item's position, or -1 for none.
    int Add(const TFlowInfoItem* item);
    int GetCount() const { return int(items_.size()); }
    // Oldest first.
    const std::vector<TFlowInfoItem>& GetAllItems() const { return items_; }
    // The newest items, newest first: Count of them (at most 8), fewer when the store holds fewer.
    std::vector<TFlowInfoItem> GetLastItems(int Count) const;

    const QString& OperatorNo() const { return operatorNo_; }
    QString FilePath() const { return path_ + fileName_; }
    // The file set aside at the last Initialize (empty: none).
    const QString& SetAside() const { return setAside_; }

private:
    void OpenFile();
    void CreateFile();
    void LoadItems();
    bool FitsFields() const;
    void SetFileAside();
    void RepairRecordCount();
    void WriteItem(const TFlowInfoItem& item);

    QString operatorNo_;
    TKwMemDBF dbf_;
    QString path_;
    QString fileName_;
    std::vector<TFlowInfoItem> items_;
    QPointer<QObject> window_;
    QString setAside_;
};

// The process's store (null before InitFlowInfoMgnt and after FreeFlowInfoMgnt).
TFlowInfoMgnt* FlowInfoMgnt();
// InitFlowInfoMgnt: creates the store once and initialises it; raises KwError as Initialize does (the store
// then holds no items).
void InitFlowInfoStore(QObject* window);
void FreeFlowInfoStore();
