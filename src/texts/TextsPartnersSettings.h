#pragma once

// Partners, contacts, backup, settings and sharing.
#define PACTILO_TEXTS_PARTNERSSETTINGS(X)
