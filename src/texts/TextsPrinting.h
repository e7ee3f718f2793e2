#pragma once

// PrintingLanguage texts of reports and printing.
#define PACTILO_TEXTS_PRINTING(X)
