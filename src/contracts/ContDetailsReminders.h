#pragma once

// The calendar, partner and contact actions of the details pane are members of ContDetails
// (contracts/ContDetails.h), defined in ContDetailsReminders.cpp. Those that need the desktop's
// calendar or contacts do nothing yet: no message, no write.
#include "contracts/ContDetails.h"
