// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TPlayList;

// What the play list editor uses of the player window: its play list, the
// rebuild of its file-name list from that list, and the start from item 0.
class TPlayListOwner {
public:
    virtual ~TPlayListOwner() = default;
    virtual TPlayList &PlayList() = 0;
    virtual void FillFileNameList() = 0;
    virtual void PlayFirst() = 0;
};
