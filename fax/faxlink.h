#pragma once
// What hosts of the fax bridge (libfaxlink.so) share with it: the search filter and the
// shapes of the twelve exports. Single-byte texts are GBK; list lines are the journal's
// eleven fields joined by "|" (Qt's own strings, since hosts share Qt with the bridge).

#include <QString>

#include <cstdint>

#include <QStringList>
class QWidget;

// A journal filter; an empty text does not filter.
struct TFaxSearch {
    QString FaxNumber;      // equal to the fax number
    QString FileName;       // contained in the file name
    QString OperatorNo;     // equal to the operator
    QString SendDate;       // equal to the send date "yyyy-mm-dd"
    QString BeginSendTime;  // send time not before it "hh:mm:ss"
    QString EndSendTime;    // send time not after it
    QString Reserved1;
    QString Reserved2;
    QString Status;    // equal to the status text
    QString Priority;  // equal to the priority
    int Reserved3 = 0;
};

extern "C" {
typedef int32_t (*CreateFaxClientFunc)(const char* operatorFolder);
typedef int32_t (*DestroyFaxClientFunc)();
typedef bool (*SendFaxFunc)(const char* faxNumber, const char* path, const char* operatorNo);
typedef bool (*RevokeFaxFunc)(const char* faxNumber, const char* path, const char* operatorNo);
typedef int32_t (*GetFaxStatusFunc)(const char* faxNumber, const char* file, const char* operatorNo);
// The caller frees the text with free().
typedef char* (*GetFaxStatusStrFunc)(const char* faxNumber, const char* file, const char* operatorNo);
typedef bool (*IncPriorFunc)(const char* faxNumber, const char* file, const char* operatorNo);
typedef bool (*DelFaxTaskFunc)(const char* faxNumber, const char* file, const char* operatorNo);
typedef int32_t (*GetFaxInfoListFunc)(QStringList* list);
typedef bool (*SearchFaxInfoFunc)(QStringList* list, const TFaxSearch* filter);
typedef QWidget* (*CreateFaxClientFormFunc)();
typedef int32_t (*DestroyFaxClientFormFunc)(QWidget* form);
}
