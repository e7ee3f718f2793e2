#pragma once

// Contract fields, attachments, partners and menus.
#define PACTILO_TEXTS_CONTRACTSMENUS(X)
