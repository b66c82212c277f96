/*
 * Exercises the install step on real files in temporary folders: replacing program files, undoing
 * a half-done replacement, and the copy, cleanup and delete walks over a folder tree. A
 * replacement takes one Replace call per file, with the downloaded file, its path relative to the
 * program folder and its SHA-256, and then ends in Commit or Rollback. The .kwfmtmp suffix ties
 * the tests together: it names the copy set aside by Replace and is what the cleanup walk removes.
 */
#include "updater/updateinstall.h"

#include "framework/data/common/filedigest.h"
#include "framework/data/common/kwerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QString u(const char* s)
{
    return QString::fromUtf8(s);
}

// Missing parent folders are created first, so nested names such as lib/b.so need no set-up. Empty
// perms leave the permissions the system gave the new file.
void Write(const QString& path, const QByteArray& bytes, QFileDevice::Permissions perms = {})
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    // A failed ASSERT returns from this helper only; the calling test is marked failed but runs
    // on.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    if (perms)
        QFile::setPermissions(path, perms);
}

QByteArray Read(const QString& path)
{
    QFile f(path);
    // The marker keeps a file that cannot be opened distinct from an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

constexpr QFileDevice::Permissions kExec = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                           QFileDevice::ReadGroup | QFileDevice::ExeGroup;

TEST(UpdateInstall, ReplacementKeepsPermissionsAndCommitsWholly)
{
    QTemporaryDir program, download;
    Write(program.filePath(u("tarnclient")), "old program", kExec);
    // Written without kExec, so the execute bits checked after the commit can only come from the
    // file being replaced.
    Write(download.filePath(u("tarnclient")), "new program");
    Write(download.filePath(u("lib/new.so")), "new library");

    updater::TFileReplacement r(program.path());
    r.Replace(download.filePath(u("tarnclient")), u("tarnclient"), ComputeFileSha256(download.filePath(u("tarnclient"))));
    r.Replace(download.filePath(u("lib/new.so")), u("lib/new.so"), ComputeFileSha256(download.filePath(u("lib/new.so"))));
    // Until the commit the previous copy is kept beside the new one.
    EXPECT_EQ(Read(program.filePath(u("tarnclient.kwfmtmp"))), "old program");
    r.Commit();
    EXPECT_EQ(Read(program.filePath(u("tarnclient"))), "new program");
    // The mask keeps the owner, group and other bits and drops Qt's separate bits for the current
    // user, which kExec does not set.
    EXPECT_EQ(QFile::permissions(program.filePath(u("tarnclient"))) & 0x7077, kExec & 0x7077);
    EXPECT_EQ(Read(program.filePath(u("lib/new.so"))), "new library");
    EXPECT_FALSE(QFileInfo::exists(program.filePath(u("tarnclient.kwfmtmp"))));
}

TEST(UpdateInstall, FailurePartWayPutsEveryFileBack)
{
    QTemporaryDir program, download;
    Write(program.filePath(u("a.so")), "old a");
    Write(program.filePath(u("b.so")), "old b");
    Write(download.filePath(u("a.so")), "new a");
    Write(download.filePath(u("c.so")), "new c");
    Write(download.filePath(u("b.so")), "new b");

    updater::TFileReplacement r(program.path());
    r.Replace(download.filePath(u("a.so")), u("a.so"), ComputeFileSha256(download.filePath(u("a.so"))));
    r.Replace(download.filePath(u("c.so")), u("c.so"), ComputeFileSha256(download.filePath(u("c.so"))));
    // The third file changed after its check: it is refused, and the first two undone.
    EXPECT_THROW(r.Replace(download.filePath(u("b.so")), u("b.so"), QString(64, u'0')), KwError);
    EXPECT_TRUE(r.Rollback());
    EXPECT_EQ(Read(program.filePath(u("a.so"))), "old a");
    EXPECT_EQ(Read(program.filePath(u("b.so"))), "old b");
    // c.so had no earlier version, so undoing it means removing it.
    EXPECT_FALSE(QFileInfo::exists(program.filePath(u("c.so"))));
    const QStringList left = QDir(program.path()).entryList(QDir::Files);
    // Comparing the whole listing also proves that no .kwfmtmp copy stays behind.
    EXPECT_EQ(left, (QStringList{u("a.so"), u("b.so")}));
}

TEST(UpdateInstall, CleanupAndBackupWalkSubfoldersButNotLinks)
{
    QTemporaryDir program, outside, backup;
    Write(program.filePath(u("a.so.kwfmtmp")), "x");
    Write(program.filePath(u("lib/b.so.kwfmtmp")), "x");
    Write(program.filePath(u("lib/b.so")), "keep");
    // The name matches the cleanup pattern, so this file survives only if the walks do not follow
    // the link made below.
    Write(outside.filePath(u("c.so.kwfmtmp")), "not ours");
    Write(program.filePath(u("UserData/7/CashData/20260101/metedata.kwd")), "store");
    Write(program.filePath(u("UserData/7/layout/a.ini")), "layout");
    Write(program.filePath(u("DownLoad/x.so")), "download");
    ASSERT_TRUE(QFile::link(outside.path(), program.filePath(u("linked"))));

    QString error;
    ASSERT_TRUE(updater::CopyFolderTree(program.path(), backup.filePath(u("b")), u("DownLoad"), &error))
        << error.toStdString();
    EXPECT_EQ(Read(backup.filePath(u("b/lib/b.so"))), "keep");
    EXPECT_FALSE(QFileInfo::exists(backup.filePath(u("b/DownLoad"))));
    // The link is copied as a link, not as the folder it points to.
    EXPECT_TRUE(QFileInfo(backup.filePath(u("b/linked"))).isSymLink());

    updater::CleanupReplacedFiles(program.path());
    updater::RemoveMatchingFiles(program.filePath(u("UserData")), u("*.kwd"));
    EXPECT_FALSE(QFileInfo::exists(program.filePath(u("a.so.kwfmtmp"))));
    EXPECT_FALSE(QFileInfo::exists(program.filePath(u("lib/b.so.kwfmtmp"))));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath(u("c.so.kwfmtmp"))));
    EXPECT_FALSE(QFileInfo::exists(program.filePath(u("UserData/7/CashData/20260101/metedata.kwd"))));
    EXPECT_TRUE(QFileInfo::exists(program.filePath(u("UserData/7/layout/a.ini"))));

    updater::DeleteFolderTree(program.path());
    EXPECT_FALSE(QFileInfo::exists(program.path()));
    // Deleting the tree removed the link itself and left its target's contents alone.
    EXPECT_TRUE(QFileInfo::exists(outside.filePath(u("c.so.kwfmtmp"))));
}

}  // namespace
