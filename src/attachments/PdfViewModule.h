#pragma once

#include <QByteArray>
#include <QString>

class QWidget;

// PDF pages show through a small library of ours, the only part of the program that links Qt Pdf:
// it is opened on the first PDF preview, so that a start loads none of it. Its one function makes
// a viewer of a file's bytes (every page, fitted to the width), named "PdfView", a child of
// parent; it returns nullptr when the bytes cannot be read as a PDF.
using CreatePdfViewFunction = QWidget *(const QByteArray &pdf, QWidget *parent);
inline constexpr char CreatePdfViewSymbol[] = "pactiloCreatePdfView";

namespace PdfViewModule {

// The module's function, looked up once; nullptr, with one warning, when the module is missing.
CreatePdfViewFunction *createFunction();
// Tests: the module's file name, set before the first PDF preview.
void setFileName(const QString &fileName);

}  // namespace PdfViewModule
