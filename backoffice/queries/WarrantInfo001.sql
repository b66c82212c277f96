-- Warrant properties, with the warrant's own security code.
select w.*, (select s.vc_report_code from tstockinfo s where s.vc_inter_code = w.vc_inter_code) vc_warrant_code
  from twarrantinfo w where 1=1 {conditions} {ordList:fields|order by w.vc_inter_code}
