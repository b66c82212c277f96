#pragma once
// The record cursor both datasets move: position and the end/start-of-data flags. Each
// move answers whether the position changed, so a dataset announces only real moves.
// TKwCursorBase gives both datasets one state, cursor and set of navigation wrappers.

#include "framework/data/common/kwerror.h"

#include <QString>

#include <algorithm>

enum class TKwDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

struct TKwRecordCursor {
    int pos = -1;
    bool eof = true;
    bool bof = true;

    void First(int count)
    {
        pos = count > 0 ? 0 : -1;
        bof = true;
        eof = count == 0;
    }
    void Last(int count)
    {
        pos = count - 1;
        eof = true;
        bof = count == 0;
    }
    bool Next(int count)
    {
        if (pos + 1 < count) {
            ++pos;
            bof = eof = false;
            return true;
        }
        eof = true;
        return false;
    }
    bool Prior()
    {
        if (pos > 0) {
            --pos;
            bof = eof = false;
            return true;
        }
        bof = true;
        return false;
    }
    bool MoveTo(int recNo, int count)
    {
        if (count == 0)
            return false;
        pos = std::clamp(recNo - 1, 0, count - 1);
        eof = bof = false;
        return true;
    }
};

// The state, cursor and moves the query and the tree dataset share. D supplies RecordCount(),
// Named(text), Post() and Scrolled(); its constant kClosedMovesIgnored keeps the datasets'
// one intended difference explicit: First, Last, Next and Prior of a closed query dataset
// raise, those of a closed tree dataset do nothing. SetRecNo raises on both.
template <typename D>
class TKwCursorBase {
public:
    bool Active() const { return state_ != TKwDataSetState::dsInactive; }
    TKwDataSetState State() const { return state_; }
    bool Eof() const { return cur_.eof; }
    bool Bof() const { return cur_.bof; }

    void SetRecNo(int n)
    {
        CheckActive();
        LeaveEdit();
        if (cur_.MoveTo(n, self().RecordCount()))
            self().Scrolled();
    }
    void First()
    {
        if (!ReadyToMove())
            return;
        LeaveEdit();
        cur_.First(self().RecordCount());
        self().Scrolled();
    }
    void Last()
    {
        if (!ReadyToMove())
            return;
        LeaveEdit();
        cur_.Last(self().RecordCount());
        self().Scrolled();
    }
    void Next()
    {
        if (!ReadyToMove())
            return;
        LeaveEdit();
        if (cur_.Next(self().RecordCount()))
            self().Scrolled();
    }
    void Prior()
    {
        if (!ReadyToMove())
            return;
        LeaveEdit();
        if (cur_.Prior())
            self().Scrolled();
    }

protected:
    void CheckActive() const
    {
        if (!Active())
            throw KwError(self().Named(QStringLiteral(": Cannot perform this operation on a closed dataset")));
    }
    // Moving away from an edit posts it, as grids expect.
    void LeaveEdit()
    {
        if (state_ == TKwDataSetState::dsEdit || state_ == TKwDataSetState::dsInsert)
            self().Post();
    }

    TKwDataSetState state_ = TKwDataSetState::dsInactive;
    TKwRecordCursor cur_;

private:
    bool ReadyToMove() const
    {
        if (Active())
            return true;
        if (!D::kClosedMovesIgnored)
            CheckActive();
        return false;
    }
    D& self() { return static_cast<D&>(*this); }
    const D& self() const { return static_cast<const D&>(*this); }
};
