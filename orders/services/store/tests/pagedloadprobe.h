#pragma once
// A store's paged load with rows changing between its pages: the load service runs a case's
// writes before their page and counts, per key, the rows each page brought as inserts, so a
// test sees every row come once and the store end current.

#include "backoffice/core/backoffice.h"
#include "backoffice/core/database.h"
#include "framework/data/middleware/bizpacket2impl.h"

#include <QString>

#include <map>
#include <mutex>
#include <vector>

// Writes land between the pages of one load: before the page numbered `page` (1 is the first).
struct BetweenPages {
    int page;
    const char* sql;
};
struct PagedLoadCase {
    const char* name;
    std::vector<BetweenPages> writes;
};

class TPagedLoadProbe {
public:
    // Replaces `service` of office while the probe lives; inserts are the rows of `dataset`,
    // counted by their `key` field.
    TPagedLoadProbe(BackOffice& office, const QString& service, const char* dataset, const char* key, const PagedLoadCase& c)
        : office_(office), service_(service), load_(office.services().find(service))
    {
        office_.services().add(service_, [this, dataset, key, &c](const ServiceRequest& r) {
            std::lock_guard g(mutex_);
            ++page_;
            for (const BetweenPages& w : c.writes)
                if (w.page == page_) {
                    auto guard = office_.database().lock();
                    office_.database().exec(QString::fromLatin1(w.sql));
                }
            ServiceReply reply = load_(r);
            TBiz2Unpacker in;
            in.Open(reply.data.constData(), reply.data.size());
            // an empty dataset still reads as one blank row: its count says
            if (in.FindField("row_insert")->AsInteger() > 0 && in.SelectDataset(dataset))
                for (in.First(); !in.IsEOF(); in.Next())
                    ++arrived_[in.FindField(key)->AsInt64()];
            return reply;
        });
    }
    ~TPagedLoadProbe() { office_.services().add(service_, load_); }
    TPagedLoadProbe(const TPagedLoadProbe&) = delete;
    TPagedLoadProbe& operator=(const TPagedLoadProbe&) = delete;

    bool Serves() const { return bool(load_); }
    // key -> times it came as an insert
    std::map<qint64, int> Arrived()
    {
        std::lock_guard g(mutex_);
        return arrived_;
    }

private:
    BackOffice& office_;
    const QString service_;
    const ServiceHandler load_;
    std::mutex mutex_;
    int page_ = 0;
    std::map<qint64, int> arrived_;
};
