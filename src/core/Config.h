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
// The product's page in the application store, its information page (also the web address of
// the calendar events and the About window's QR code) and the privacy page.
inline constexpr char AppStoreProductURL[] = "https://www.pactilo.example/apps/pactilo/";
inline constexpr char ProductInfoURL[] = "https://www.pactilo.example/pactilo/";
inline constexpr char PrivacyPolicyURL[] = "https://www.pactilo.example/privacy/";
// The maker's web host (no scheme), shown in window titles, the About window and spreadsheet
// properties, and its mail address shown in the About window.
inline constexpr char MakerHost[] = "www.pactilo.example";
inline constexpr char MakerMailAddress[] = "support@pactilo.example";

// The About window's notice line: "© <first year>–<this year> <rights holder>".
inline constexpr int CopyrightFirstYear = 2014;
inline constexpr char RightsHolder[] = "The Pactilo developers";

// Product line printed in report footers.
inline constexpr char ReportFooterProduct[] = "Pactilo – www.pactilo.example";

// Default key of the portal password cipher; a string "PortalPasswordKey" in the
// preference file overrides it.
inline constexpr char PortalPasswordKeyDefault[] = "Qk2Lm9R";

}  // namespace Config
