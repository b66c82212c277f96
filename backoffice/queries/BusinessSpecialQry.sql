-- Business-special bounds: the system defaults (company -1) and the company's own rows.
select c_busin_class, c_market_no, c_stock_type, c_entrust_direction, c_control_type, en_uplimit, en_downlimit,
       l_company_no
  from TBUSINESSSPECIAL where 1=1 {conditions}
 {ordList:fields|order by l_company_no, c_busin_class, c_market_no, c_stock_type, c_entrust_direction, c_control_type}
