-- A bond's properties on the security attribute pages, with the security's market, code, name
-- and type from the master (the base-data template edits BondProperty001, the table alone).
select * from (select b.*, s.c_market_no, s.vc_report_code, s.vc_inter_code vc_stock_name, s.c_stock_type
                 from tbondproperty b left join tstockinfo s on s.vc_inter_code = b.vc_inter_code)
 where 1=1 {conditions} {ordList:fields|order by vc_inter_code}
