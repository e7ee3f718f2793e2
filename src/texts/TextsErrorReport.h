#pragma once

// Texts of the error-report dialog; each is a function of the dialog's class.
#define PACTILO_TEXTS_ERRORREPORT(X)                                                            \
    X(errorReporter2014r2, defaultErrorExplaination,                                            \
      "Please help us by reporting this error. Error reports are useful to us as they help us " \
      "to track down and fix issues within this application.")                                  \
    X(errorReporter2014r2, defaultErrorMessage, "<appName> encountered an error")               \
    X(errorReporter2014r2, kNotCodeSigned, "Not Code Signed")                                   \
    X(errorReporter2014r2, langCancel, "Cancel")                                                \
    X(errorReporter2014r2, langQuit, "Quit application")                                        \
    X(errorReporter2014r2, langSendReport, "Send report")                                       \
    X(errorReporter2014r2, langShowExtInformation, "Include extended system information")       \
    X(errorReporter2014r2, langlbCustomerInformation, "Please describe how it came to this error:")
