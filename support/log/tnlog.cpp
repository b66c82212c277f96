// The log writer for outside components: one writer per process over "log/tarn.log".

#include "support/log/itnlog.h"
#include "support/log/writelog.h"

#include "framework/data/common/exportdef.h"
#include "framework/data/common/progdir.h"

#include <atomic>
#include <memory>
#include <mutex>

namespace {

class TWriteLog final : public ITnLog {
public:
    TWriteLog() : thread_(ProgramFile(QStringLiteral("log\\tarn.log"))) { }

    std::int32_t QueryInterface(const void*, void** object) override
    {
        if (object)
            *object = nullptr;
        return std::int32_t(0x80004002u);  // no interface identifier to answer to
    }
    std::uint32_t AddRef() override { return ++refs_; }
    std::uint32_t Release() override { return refs_ > 0 ? --refs_ : 0; }
    void WriteLog(std::int32_t level, const char16_t* text) override { thread_.WriteLog(level, FromExportText(text)); }
    void WriteLogData(std::int32_t level, const char16_t* text, std::int32_t length, const void* data) override
    {
        const QByteArray bytes = data && length > 0 ? QByteArray(static_cast<const char*>(data), length) : QByteArray();
        thread_.WriteLogData(level, FromExportText(text), bytes);
    }

private:
    TWriteLogThread thread_;
    std::atomic<std::uint32_t> refs_{0};
};

std::unique_ptr<TWriteLog> writer;
std::mutex writerLock;

}  // namespace

TARN_EXPORT void TnLog(ITnLog** out)
{
    if (!out)
        return;
    std::lock_guard guard(writerLock);
    if (!writer)
        writer = std::make_unique<TWriteLog>();
    writer->AddRef();
    *out = writer.get();
}
