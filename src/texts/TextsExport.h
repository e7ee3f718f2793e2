#pragma once

// LanguageExport texts of the export dialog.
#define PACTILO_TEXTS_EXPORT(X)
