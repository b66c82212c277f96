/*
 * Does the disk side of an update: copies and deletes folder trees, and swaps program files so
 * that the swap can be undone. TFileReplacement keeps a list of finished swaps; Replace adds to
 * it, and either Rollback or Commit then uses it up and empties it. The previous copies wait under
 * a temporary suffix in the meantime, so CleanupReplacedFiles must not run on the same folder
 * before one of the two has been called.
 */
#include "updater/updateinstall.h"

#include "framework/data/common/filedigest.h"
#include "framework/data/common/kwerror.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace updater {

namespace {

const QString kTempSuffix = QStringLiteral(".kwfmtmp");
const QString kNewSuffix = QStringLiteral(".kwfmnew");

// rename(2): replaces an existing target in one step, also a file in use.
bool RenameOver(const QString& from, const QString& to)
{
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}

QString SystemReason()
{
    // Must be called straight after the failed rename, since later system calls may change errno.
    return QString::fromLocal8Bit(std::strerror(errno));
}

bool Exists(const QString& path)
{
    const QFileInfo info(path);
    // exists() follows a link and is false for a dangling one, so the link itself is tested too.
    return info.exists() || info.isSymLink();
}

}  // namespace

int DeleteFolderTree(const QString& Folder)
{
    // QDir takes an empty path for the current directory, which would be deleted without this
    // test.
    if (!Folder.isEmpty())
        QDir(Folder).removeRecursively();
    return 1;
}

void RemoveMatchingFiles(const QString& Folder, const QString& Pattern)
{
    QDirIterator it(Folder, {Pattern}, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        QFile::remove(it.next());
}

void CleanupReplacedFiles(const QString& ProgramDir)
{
    RemoveMatchingFiles(ProgramDir, u'*' + kTempSuffix);
}

bool RenameToTemp(const QString& Path)
{
    const QString aside = Path + kTempSuffix;
    if (Exists(aside))
        QFile::remove(aside);
    if (!Exists(Path))
        return true;
    return RenameOver(Path, aside);
}

bool CopyFolderTree(const QString& From, const QString& To, const QString& Skip, QString* Error,
                    const std::function<void()>& OnEach)
{
    const QDir root(From);
    if (!QDir().mkpath(To)) {
        *Error = QStringLiteral("无法创建目录:") + To;
        return false;
    }
    QDirIterator it(From, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString rel = root.relativeFilePath(path);
        // The added slash keeps the match to whole names: Skip "backup" leaves out "backup" and
        // "backup/a.txt" but still copies "backup2/a.txt".
        if (!Skip.isEmpty() && (rel == Skip || rel.startsWith(Skip + u'/')))
            continue;
        const QFileInfo info = it.fileInfo();
        const QString target = To + u'/' + rel;
        bool ok = true;
        // Links are tested first because isDir() follows them and would turn a linked folder into
        // a real one. Neither link() nor copy() overwrites, so a file name already present in To
        // ends the copy with false.
        if (info.isSymLink())
            ok = QFile::link(info.symLinkTarget(), target);
        else if (info.isDir())
            ok = QDir().mkpath(target);
        else
            ok = QFile::copy(path, target);
        if (!ok) {
            *Error = QStringLiteral("备份文件失败:") + path;
            return false;
        }
        if (OnEach)
            OnEach();
    }
    return true;
}

TFileReplacement::TFileReplacement(QString ProgramDir) : programDir_(std::move(ProgramDir)) { }

void TFileReplacement::Replace(const QString& Source, const QString& LocalPath, const QString& Sha256)
{
    const QString target = programDir_ + u'/' + LocalPath;
    // Lies in the target's own folder, so the final step is a rename within one directory and not
    // a copy.
    const QString fresh = target + kNewSuffix;
    const auto fail = [&](const QString& why) {
        QFile::remove(fresh);
        return KwError(QStringLiteral("安装更新文件失败:") + LocalPath + u' ' + why);
    };
    const QFileInfo current(target);
    if (current.isDir() && !current.isSymLink())
        throw fail(QStringLiteral("目标是一个目录"));
    if (!QDir().mkpath(current.absolutePath()))
        throw fail(QStringLiteral("无法创建目录"));
    if (Exists(fresh))
        QFile::remove(fresh);
    if (!QFile::copy(Source, fresh))
        throw fail(QStringLiteral("无法复制文件"));
    // What goes into place is what was checked, byte for byte.
    if (ComputeFileSha256(fresh) != Sha256)
        throw fail(QStringLiteral("文件校验失败"));
    const bool hadPrevious = Exists(target);
    // For a link, permissions() would describe the file it points to, so the bits are not carried
    // over.
    if (hadPrevious && !current.isSymLink())
        QFile::setPermissions(fresh, current.permissions());
    if (!RenameToTemp(target))
        throw fail(SystemReason());
    if (!RenameOver(fresh, target)) {
        // Read before the old copy is put back, as that rename can change errno.
        const QString why = SystemReason();
        if (hadPrevious)
            RenameOver(target + kTempSuffix, target);
        throw fail(why);
    }
    // Recorded only after both renames, so Rollback does not touch a file whose Replace failed.
    done_.push_back({target, hadPrevious});
}

bool TFileReplacement::Rollback()
{
    bool all = true;
    // Undone newest first. "&& all" stands after the file operation so that one failure does not
    // keep the remaining files from being restored.
    for (auto it = done_.rbegin(); it != done_.rend(); ++it) {
        if (it->HadPrevious)
            all = RenameOver(it->Target + kTempSuffix, it->Target) && all;
        else
            all = QFile::remove(it->Target) && all;
    }
    done_.clear();
    return all;
}

void TFileReplacement::Commit()
{
    for (const Done& d : done_)
        if (d.HadPrevious)
            QFile::remove(d.Target + kTempSuffix);
    done_.clear();
}

}  // namespace updater
