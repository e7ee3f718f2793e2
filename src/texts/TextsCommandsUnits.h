#pragma once

// Menus, contract commands, calendar events, units and sorting.
#define PACTILO_TEXTS_COMMANDSUNITS(X)
