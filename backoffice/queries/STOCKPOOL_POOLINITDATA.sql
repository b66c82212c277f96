-- The company's recommended pools a fund pool may depend on.
select l_serial_id, vc_trade_name from ttradetypes
 where c_trade_type = '5' and l_fund_id = -1 and c_stockpool_type = '1' and l_company_no = :l_company_no
 order by l_serial_id
