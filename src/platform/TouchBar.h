#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

// The touch-bar layer. Linux desktops have no touch bar, so isAvailable() is false and nothing is
// ever shown; the model below still holds what the program configures, so it can be tested.
namespace platform {

struct TouchBarColor {
    enum class Kind { SystemDefault, DeviceRGB, SystemBlue, SystemRed };
    Kind kind = Kind::SystemDefault;
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;

    static TouchBarColor deviceRGB(double r, double g, double b, double a) {
        return {Kind::DeviceRGB, r, g, b, a};
    }
    static TouchBarColor systemBlue() { return {Kind::SystemBlue}; }
    static TouchBarColor systemRed() { return {Kind::SystemRed}; }
    bool operator==(const TouchBarColor &) const = default;
};

class TouchBarButton {
public:
    explicit TouchBarButton(const QString &title) : m_title(title) {}
    virtual ~TouchBarButton() = default;
    TouchBarButton(const TouchBarButton &) = delete;
    TouchBarButton &operator=(const TouchBarButton &) = delete;

    QString title() const { return m_title; }
    void setTitle(const QString &title) { m_title = title; }
    TouchBarColor backgroundColor() const { return m_background; }
    void setBackgroundColor(const TouchBarColor &c) { m_background = c; }
    TouchBarColor bezelColor() const { return m_bezel; }
    void setBezelColor(const TouchBarColor &c) { m_bezel = c; }

    // What the system calls when the user taps the button.
    void press() { Action(); }

protected:
    virtual void Action() {}

private:
    QString m_title;
    TouchBarColor m_background;
    TouchBarColor m_bezel;
};

// A custom item: an identifier, a label for the customisation palette and a button as its view.
class TouchBarItem {
public:
    // Identifiers of the items the system supplies itself.
    static QString FixedSpaceSmall() {
        return QStringLiteral("platform.touchbar.fixed-space-small");
    }
    static QString OtherItemsProxy() {
        return QStringLiteral("platform.touchbar.other-items-proxy");
    }
    static constexpr double PriorityHigh = 1000.0;
    static constexpr double PriorityNormal = 0.0;

    explicit TouchBarItem(const QString &identifier) : m_identifier(identifier) {}
    virtual ~TouchBarItem() = default;
    TouchBarItem(const TouchBarItem &) = delete;
    TouchBarItem &operator=(const TouchBarItem &) = delete;

    QString identifier() const { return m_identifier; }
    QString customizationLabel() const { return m_label; }
    void setCustomizationLabel(const QString &label) { m_label = label; }
    double visibilityPriority() const { return m_priority; }
    void setVisibilityPriority(double priority) { m_priority = priority; }
    TouchBarButton *view() const { return m_view.get(); }
    void setView(std::unique_ptr<TouchBarButton> view) { m_view = std::move(view); }

    virtual void Hidden() {}
    virtual void Shown() {}

private:
    QString m_identifier;
    QString m_label;
    double m_priority = PriorityNormal;
    std::unique_ptr<TouchBarButton> m_view;
};

class TouchBar {
public:
    TouchBar() = default;
    virtual ~TouchBar();
    TouchBar(const TouchBar &) = delete;
    TouchBar &operator=(const TouchBar &) = delete;

    // False on Linux: there is no touch bar to show.
    static bool isAvailable();
    // The system's menu command for customising the touch bar.
    static void setAutomaticCustomizeTouchBarMenuItemEnabled(bool enabled);
    static bool automaticCustomizeTouchBarMenuItemEnabled();
    // The bar installed for the whole application, or nullptr.
    static TouchBar *applicationTouchBar();

    QString customizationIdentifier() const { return m_customizationId; }
    void setCustomizationIdentifier(const QString &id) { m_customizationId = id; }
    QString principalItemIdentifier() const { return m_principalId; }
    void setPrincipalItemIdentifier(const QString &id) { m_principalId = id; }
    QStringList defaultItemIdentifiers() const { return m_default; }
    void setDefaultItemIdentifiers(const QStringList &ids) { m_default = ids; }
    QStringList customizationRequiredItemIdentifiers() const { return m_required; }
    void setCustomizationRequiredItemIdentifiers(const QStringList &ids) { m_required = ids; }
    QStringList customizationAllowedItemIdentifiers() const { return m_allowed; }
    void setCustomizationAllowedItemIdentifiers(const QStringList &ids) { m_allowed = ids; }

    // Asked by the system for the item of an identifier; nullptr leaves it to the system.
    virtual TouchBarItem *makeItemForIdentifier(const QString &identifier);

    // The items the bar keeps alive.
    const std::vector<std::unique_ptr<TouchBarItem>> &items() const { return m_items; }
    TouchBarItem *appendItem(std::unique_ptr<TouchBarItem> item);

    // Makes this the application's touch bar.
    void AssignToApp();

    virtual void Hidden() {}
    virtual void Shown() {}

private:
    QString m_customizationId;
    QString m_principalId;
    QStringList m_default;
    QStringList m_required;
    QStringList m_allowed;
    std::vector<std::unique_ptr<TouchBarItem>> m_items;
};

}  // namespace platform
