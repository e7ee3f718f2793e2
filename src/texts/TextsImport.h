#pragma once

// LanguageImport texts of the CSV import windows.
#define PACTILO_TEXTS_IMPORT(X)
