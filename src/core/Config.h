#pragma once

#include <QString>

// Configuration values of the build. They are not user preferences; the README lists them.
namespace Config {

// Identifier of the application (desktop file, legacy preference file, single-instance server).
inline constexpr char BundleId[] = "org.pactilo.Pactilo";
inline constexpr char ApplicationName[] = "Pactilo";
inline constexpr char SupportMailAddress[] = "support@pactilo.example";

// Web addresses opened from the Help menu and the About window.
inline constexpr char HomePageURL[] = "https://www.pactilo.example/";
inline constexpr char ProductShortURL[] = "https://go.pactilo.example/app";
inline constexpr char AppStoreURL[] = "https://www.pactilo.example/apps/";
inline constexpr char FacebookPageURL[] = "https://www.facebook.com/pactilo.example";
inline constexpr char TwitterPageURL[] = "https://twitter.com/pactilo_example";
inline constexpr char TwitterShareBase[] = "https://twitter.com";
inline constexpr char FacebookShareBase[] = "https://www.facebook.com";

// Product line printed in report footers.
inline constexpr char ReportFooterProduct[] = "Pactilo – www.pactilo.example";

// Default key of the portal password cipher; a string "PortalPasswordKey" in the
// preference file overrides it.
inline constexpr char PortalPasswordKeyDefault[] = "Qk2Lm9R";

}  // namespace Config
