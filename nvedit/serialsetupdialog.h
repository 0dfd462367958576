// The serial setup dialog of the memory editor: port and line settings.
#pragma once

#include "serialport.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QComboBox;

namespace velor::nvedit {

class SerialSetupDialog : public QDialog {
    Q_OBJECT
public:
    // Filled with the port's current name and settings.
    SerialSetupDialog(const QString& portName, const LineSettings& settings,
                      QWidget* parent = nullptr);

    QString portName() const;
    LineSettings settings() const;

    // The names a port list offers and the one standing for the current port
    // (-1 when there is no current port).
    struct PortChoices {
        QStringList names;
        int current = -1;
    };

    // The names the port list offers: the COM names that exist, then the
    // serial devices present, then `current` if it is none of them. Each
    // device is named once, by its COM name when it has one.
    static PortChoices portChoices(const QString& current);

    // The list above from what was found: `comNames` in order, then each of
    // `locations` whose device is not listed yet, then `current` unless a
    // listed name is the same device. `deviceOf` gives the device a name ends
    // at (empty when none); names without one are told apart by their text.
    // A current COM name that is not in `comNames` is listed instead of the
    // location of its device.
    static PortChoices mergePortChoices(const QStringList& comNames, const QStringList& locations,
                                        const QString& current,
                                        const std::function<QString(const QString&)>& deviceOf);

private:
    QComboBox* m_port;
    QComboBox* m_baud;
    QComboBox* m_dataBits;
    QComboBox* m_stopBits;
    QComboBox* m_parity;
    QComboBox* m_flow;
    LineSettings m_base;
};

} // namespace velor::nvedit
