#pragma once

namespace PrintingModule {

// Chooses LogoPicture: the custom logo file named by CustomLogo in the data folder, else the
// application picture. A missing data folder keeps the current logo. UseDefaultLogo is the
// caller's business.
void Check4CustomLogo();

}  // namespace PrintingModule
