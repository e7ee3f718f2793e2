#pragma once

// Mail templates, price history, charts and calendar settings.
#define PACTILO_TEXTS_MAILPRICESCHARTS(X)
