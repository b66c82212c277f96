#pragma once
// The file work of an installation: replacing program files as one change, the dated
// backup copy, and clearing what a run leaves behind. Paths use "/" and end without one.

#include <QString>

#include <functional>
#include <vector>

namespace updater {

// Every file and subfolder of Folder, then Folder itself; symbolic links are removed, never
// followed. Returns 1, as callers of the original routine expect.
int DeleteFolderTree(const QString& Folder);
// Deletes every "*.kwfmtmp" copy below the program folder, in subfolders too: on this system
// a file in use is renamed over, so none has to wait for a restart.
void CleanupReplacedFiles(const QString& ProgramDir);
// Deletes every file matching Pattern ("*.kwd") in Folder and its subfolders.
void RemoveMatchingFiles(const QString& Folder, const QString& Pattern);
// Moves Path aside to Path + ".kwfmtmp" (an older copy of that name goes first); true when
// Path no longer exists afterwards.
bool RenameToTemp(const QString& Path);
// Copies the tree From into To, leaving out the subfolder Skip (relative to From) and
// copying symbolic links as links; OnEach runs after every entry so the window stays alive.
// False with the first failure in *Error.
bool CopyFolderTree(const QString& From, const QString& To, const QString& Skip, QString* Error,
                    const std::function<void()>& OnEach = {});

// Replaces program files so that a failure part-way leaves the program as it was: each new
// file is copied beside its target, checked, given the replaced file's permission bits and
// renamed into place, the previous copy kept as ".kwfmtmp" until Commit.
class TFileReplacement {
public:
    explicit TFileReplacement(QString ProgramDir);

    // Raises KwError when the file cannot be put in place; what this call did is undone.
    void Replace(const QString& Source, const QString& LocalPath, const QString& Sha256);
    // Puts every replaced file back and removes the new ones; false when a file could not be
    // restored (its previous copy then stays as ".kwfmtmp").
    bool Rollback();
    // Drops the previous copies.
    void Commit();

private:
    struct Done {
        QString Target;
        bool HadPrevious;
    };
    QString programDir_;
    std::vector<Done> done_;
};

}  // namespace updater
