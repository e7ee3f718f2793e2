#pragma once

#include "controls/TextFieldChangeVPartner.h"

// What the contract name field needs of the main window and its details pane: the window's
// changed mark, saving the shown contract and retitling its calendar appointment.
class NameFieldHost : public ContentsChangedHost {
public:
    // Saves the shown contract (ContDetails.SaveVertrag); true only when it was stored.
    virtual bool SaveVertrag() = 0;
    // Rewrites the contract's calendar appointment from the current record, if it has one.
    virtual void UpdateTermin() = 0;
    // The window's changed mark as it stands.
    virtual bool contentsChanged() const { return false; }
    // True while an edit that the database refused to store is waiting to be saved.
    virtual bool saveFailed() const { return false; }
};
