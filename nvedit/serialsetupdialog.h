// The serial setup dialog of the memory editor: port and line settings.
#pragma once

#include "serialport.h"

#include <QDialog>
#include <QStringList>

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

    // The names the port list offers: the COM names that exist, then the
    // serial devices present, then `current` if it is none of them.
    static QStringList portChoices(const QString& current);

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
