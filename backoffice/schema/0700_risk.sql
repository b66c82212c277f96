-- Risk: the rules, their parameters and definitions, and the warnings written.

-- Risk rules as the risk-setting forms write them: one row per rule, its parameter rows, and
-- the definition of each risk type.
CREATE TABLE IF NOT EXISTS triskcontrol (
  l_serial_no          INTEGER PRIMARY KEY,
  c_risk_type          CHAR(1) NOT NULL,
  c_subtype            CHAR(1) DEFAULT '1',
  vc_fund_ids          VARCHAR2(3997) DEFAULT '-1',   -- "-1": every account of the company
  c_layer              CHAR(1) DEFAULT '1',           -- 1 account, 2 unit, 4 product
  vc_layer_ids         VARCHAR2(3997) DEFAULT '',
  c_valve_type         CHAR(1) DEFAULT '1',           -- 1 amount, 2 balance, 3 ratio, 4 no threshold
  c_control_type       CHAR(1),                       -- 0 all, 1 by security (parameter rows "B")
  c_fund_collect       CHAR(1) DEFAULT '0',
  c_stock_collect      CHAR(1) DEFAULT '0',
  l_level              INTEGER DEFAULT 6,
  vc_effect_range      VARCHAR2(8) DEFAULT '12',
  c_compare_direction  CHAR(1) DEFAULT '1',           -- 1, 3 upward; 2, 4 downward
  en_valve1            NUMBER(24,8),
  en_valve2            NUMBER(24,8),
  en_valve3            NUMBER(24,8),
  c_valve1_operation   CHAR(1),
  c_valve2_operation   CHAR(1),
  c_valve3_operation   CHAR(1),
  c_switch             CHAR(1) DEFAULT '1',           -- 1 on, 2 off, z stopped by the master switch
  l_modify_date        INTEGER DEFAULT 0,
  l_modify_time        INTEGER DEFAULT 0,
  l_modify_operator    INTEGER DEFAULT 0,
  vc_summary           VARCHAR2(128) NOT NULL,
  c_risk_grade         CHAR(1) DEFAULT '3',
  c_message_hint       CHAR(1) DEFAULT '2',
  vc_remark            VARCHAR2(3000) DEFAULT '',
  l_date               INTEGER DEFAULT 0,
  l_begin_date         INTEGER DEFAULT 0,
  l_end_date           INTEGER DEFAULT 0,
  l_company_no         INTEGER NOT NULL
);

CREATE TABLE IF NOT EXISTS triskcontrolparam (
  l_serial_no        INTEGER NOT NULL,
  c_param_type       CHAR(1) NOT NULL,
  vc_param_value     VARCHAR2(255) NOT NULL,
  c_param_direction  CHAR(1) DEFAULT '0',
  vc_param_param1    VARCHAR2(255) DEFAULT '',
  l_date             INTEGER DEFAULT 0,
  PRIMARY KEY (l_serial_no, c_param_type, vc_param_value)
);

CREATE TABLE IF NOT EXISTS triskdefine (
  c_risk_type         CHAR(1) NOT NULL,
  c_subtype           CHAR(1) NOT NULL DEFAULT '1',
  vc_risk_name        VARCHAR2(64) NOT NULL,
  c_multi_fund        CHAR(1) DEFAULT '1',
  vc_controls         VARCHAR2(16) DEFAULT '01',
  c_multi_stock_type  CHAR(1) DEFAULT '0',
  c_multi_stock       CHAR(1) DEFAULT '1',
  c_static_flag       CHAR(1) DEFAULT '1',
  c_union             CHAR(1) DEFAULT '0',
  vc_denominators        VARCHAR2(32) DEFAULT '',
  vc_stock_types         VARCHAR2(255) DEFAULT '',
  vc_control_directions  CHAR(1) DEFAULT '',
  vc_layers              VARCHAR2(32) DEFAULT '12',
  vc_control_condition   VARCHAR2(32) DEFAULT '',
  vc_assetlayer_deno     VARCHAR2(64) DEFAULT '',
  PRIMARY KEY (c_risk_type)   -- one definition per letter; the editors look it up by the letter
);

-- Accounts of the outside system the joint risk control (business 25) works with.
CREATE TABLE IF NOT EXISTS sfundinfo (
  l_fund_id     INTEGER PRIMARY KEY,
  vc_fund_name  VARCHAR2(64) NOT NULL
);
