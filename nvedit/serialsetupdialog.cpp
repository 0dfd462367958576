/*
 * Builds a setup form of six combo boxes, each given an object name and filled from the port's
 * current name and line settings. The port list comes from portChoices, which gathers COM names
 * and system serial locations and passes them to mergePortChoices to merge names that lead to the
 * same device. Each line setting is stored as item data. settings() starts from the settings it
 * was given and overwrites only the five fields the form shows, so any other fields pass through
 * unchanged.
 */
#include "serialsetupdialog.h"

#include "comports.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QVBoxLayout>

namespace velor::nvedit {

namespace {
QComboBox* addList(QFormLayout* form, const QString& label, const QString& name) {
    auto* box = new QComboBox;
    box->setObjectName(name);
    form->addRow(label, box);
    return box;
}

// When the value is not among the items' data, the selection stays where it was; for example, data
// bits 9 leaves the first item, 5, selected, and OK would then give 5.
void selectData(QComboBox* box, const QVariant& value) {
    const int i = box->findData(value);
    if (i >= 0)
        box->setCurrentIndex(i);
}
} // namespace

SerialSetupDialog::PortChoices
SerialSetupDialog::mergePortChoices(const QStringList& comNames, const QStringList& locations,
                                    const QString& current,
                                    const std::function<QString(const QString&)>& deviceOf) {
    PortChoices choices;
    QStringList devices; // the device of each listed name
    // A name that resolves to no device is keyed by its own text, so two such names count as one
    // port only if their text matches.
    const auto deviceKey = [&deviceOf](const QString& name) {
        const QString device = deviceOf(name);
        return device.isEmpty() ? name : device;
    };
    const auto add = [&](const QString& name, const QString& device) {
        choices.names.append(name);
        devices.append(device);
    };
    for (const QString& name : comNames)
        add(name, deviceKey(name));
    const QString currentDevice = current.isEmpty() ? QString() : deviceKey(current);
    // When current is a COM name that comNumber recognises but no listed COM name shares its
    // device, the location of that device is skipped so that current is appended later to stand
    // for it. For example, comNames is empty, locations is "/dev/ttyUSB0" and current is "COM3",
    // which resolves there: the location is skipped, and "COM3" is added at index 0.
    const bool currentIsOwnCom = comNumber(current).has_value() && !devices.contains(currentDevice);
    for (const QString& location : locations) {
        const QString device = deviceKey(location);
        if (!devices.contains(device) && !(currentIsOwnCom && device == currentDevice))
            add(location, device);
    }
    if (current.isEmpty())
        return choices;
    // The exact text is tried first, then the device, so a path given as current selects the
    // listed COM name that resolves to the same device.
    choices.current = choices.names.indexOf(current);
    if (choices.current < 0)
        choices.current = devices.indexOf(currentDevice);
    if (choices.current < 0) {
        add(current, currentDevice);
        choices.current = int(choices.names.size()) - 1;
    }
    return choices;
}

SerialSetupDialog::PortChoices SerialSetupDialog::portChoices(const QString& current) {
    QStringList comNames;
    for (int n : availableComPorts())
        comNames.append(QStringLiteral("COM%1").arg(n));
    QStringList locations;
    for (const QSerialPortInfo& info : QSerialPortInfo::availablePorts())
        locations.append(info.systemLocation());
    // A COMn link and the device it points at are one port.
    return mergePortChoices(comNames, locations, current, [](const QString& name) {
        // canonicalFilePath is empty for a path that does not exist; deviceKey then falls back to
        // the name itself.
        return QFileInfo(resolvePortName(name)).canonicalFilePath();
    });
}

SerialSetupDialog::SerialSetupDialog(const QString& portName, const LineSettings& settings,
                                     QWidget* parent)
    : QDialog(parent), m_base(settings) {
    setObjectName(QStringLiteral("SetupDialog"));
    setWindowTitle(QStringLiteral("Setup"));
    setMinimumWidth(280);

    auto* form = new QFormLayout;
    m_port = addList(form, QStringLiteral("Port"), QStringLiteral("PortCombo"));
    m_baud = addList(form, QStringLiteral("Baud rate"), QStringLiteral("BaudRateCombo"));
    m_dataBits = addList(form, QStringLiteral("Data bits"), QStringLiteral("DataBitsCombo"));
    m_stopBits = addList(form, QStringLiteral("Stop bits"), QStringLiteral("StopBitsCombo"));
    m_parity = addList(form, QStringLiteral("Parity"), QStringLiteral("ParityCombo"));
    m_flow = addList(form, QStringLiteral("Flow control"), QStringLiteral("FlowControlCombo"));

    const PortChoices ports = portChoices(portName);
    // The selection follows ports.current, which portChoices already resolved, rather than a
    // search for portName's text.
    m_port->addItems(ports.names);
    // The list is not editable: the current port is selected by its entry,
    // which may be its COM name rather than the name it was given by.
    if (ports.current >= 0)
        m_port->setCurrentIndex(ports.current);

    for (int baud : {300, 600, 1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400})
        m_baud->addItem(QString::number(baud), baud);
    // A rate outside the standard list is appended, so the current rate is still selected and
    // survives OK unchanged.
    if (m_baud->findData(settings.baudRate) < 0)
        m_baud->addItem(QString::number(settings.baudRate), settings.baudRate);
    selectData(m_baud, settings.baudRate);

    for (int bits : {5, 6, 7, 8})
        m_dataBits->addItem(QString::number(bits), bits);
    selectData(m_dataBits, settings.dataBits);

    m_stopBits->addItem(QStringLiteral("1"), 1);
    m_stopBits->addItem(QStringLiteral("2"), 2);
    selectData(m_stopBits, settings.stopBits);

    using P = LineSettings::Parity;
    // Each item's data is the enum's int value, which settings() casts back to the enum.
    m_parity->addItem(QStringLiteral("None"), static_cast<int>(P::None));
    m_parity->addItem(QStringLiteral("Odd"), static_cast<int>(P::Odd));
    m_parity->addItem(QStringLiteral("Even"), static_cast<int>(P::Even));
    m_parity->addItem(QStringLiteral("Mark"), static_cast<int>(P::Mark));
    m_parity->addItem(QStringLiteral("Space"), static_cast<int>(P::Space));
    selectData(m_parity, static_cast<int>(settings.parity));

    using F = LineSettings::Flow;
    m_flow->addItem(QStringLiteral("None"), static_cast<int>(F::None));
    m_flow->addItem(QStringLiteral("Hardware"), static_cast<int>(F::RtsCts));
    m_flow->addItem(QStringLiteral("Software"), static_cast<int>(F::XonXoff));
    selectData(m_flow, static_cast<int>(settings.flow));

    auto* buttons = new QDialogButtonBox;
    // OK is the default button, so Enter accepts the dialog.
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("OkButton"));
    ok->setDefault(true);
    QPushButton* cancel =
        buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

QString SerialSetupDialog::portName() const {
    // This is the selected entry's text, which may be a COM name rather than the name the dialog
    // was opened with.
    return m_port->currentText();
}

LineSettings SerialSetupDialog::settings() const {
    // Starting from m_base keeps every field the dialog does not edit.
    LineSettings s = m_base;
    s.baudRate = m_baud->currentData().toInt();
    s.dataBits = m_dataBits->currentData().toInt();
    s.stopBits = m_stopBits->currentData().toInt();
    s.parity = static_cast<LineSettings::Parity>(m_parity->currentData().toInt());
    s.flow = static_cast<LineSettings::Flow>(m_flow->currentData().toInt());
    return s;
}

} // namespace velor::nvedit
