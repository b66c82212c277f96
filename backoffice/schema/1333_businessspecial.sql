-- Business-special bounds (TBUSINESSSPECIAL, with the instruction engine): changes of a
-- company's rows wait for review in the twin, under the review switch 30121. The window's
-- review page reads the twin by the name TCHECKBUSINESSSPECIAL.
CREATE TABLE IF NOT EXISTS tbusinessspecialchk (
  l_input_no INTEGER PRIMARY KEY, c_input_flag CHAR(1), c_check_flag CHAR(1) DEFAULT '1',
  l_input_operator INTEGER, l_input_date INTEGER, l_input_time INTEGER, l_check_operator INTEGER,
  l_check_date INTEGER, l_check_time INTEGER,
  l_company_no INTEGER, c_busin_class CHAR(1), c_market_no CHAR(1), c_stock_type VARCHAR2(4),
  c_control_type CHAR(1), c_entrust_direction VARCHAR2(4), en_uplimit NUMBER(18,6), en_downlimit NUMBER(18,6)
);
CREATE VIEW IF NOT EXISTS TCHECKBUSINESSSPECIAL AS SELECT * FROM tbusinessspecialchk;
